#pragma once
// UTF-8 to code points and back, for the text module. Damaged input never stops decoding: each
// byte that does not start a valid sequence (bad lead, missing continuation, overlong form,
// surrogate, past U+10FFFF) reads as U+FFFD, the replacement character, and decoding goes on at
// the next byte.
#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine

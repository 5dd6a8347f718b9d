#pragma once
// INTERIM seam to the result panel and the shared phrases, replaced once they are merged.
#include <string>


namespace Minigame6 {

void RecordStars(int stars);
int RecordedStars();
void ShowResult();
std::string SuccessPhrase();

}  // namespace Minigame6

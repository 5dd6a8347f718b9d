#pragma once
// Zorv::Localization::InitLocalization: the start-up initialiser of localization: installs the clip
// storage over the packaged sounds and loads the detected language (stored from then on); its text
// table is queued for the first transition.
namespace Zorv::Localization {

class InitLocalization {
public:
    static void Init();
};

}  // namespace Zorv::Localization

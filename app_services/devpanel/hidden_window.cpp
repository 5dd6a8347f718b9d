/*
 * Builds the panel in three steps that a coroutine runs one per frame, then serves its controls
 * and keeps its text lines current. Each step places its widgets at contentHeight_ and advances
 * it, so the steps depend on their order, and the last one gives the scroll content its final
 * height. The last step also subscribes to the ad network and the banner: network events then run
 * through OnNetworkEvent into the lines, and banner changes through RefreshBannerPlace.
 * CloseWindow and the teardown of the root object both end the subscriptions through Unsubscribe.
 */
#include "app_services/devpanel/hidden_window.hpp"

#include <cmath>
#include <limits>
#include <sstream>

#include "app_services/ads/ads_manager.hpp"
#include "app_services/ads/base_banner_lifecycle.hpp"
#include "app_services/audio/audio_controller.hpp"
#include "app_services/audio/audio_stream_container.hpp"
#include "app_services/audio/button_click_sound.hpp"
#include "app_services/devpanel/ad_debugger_window.hpp"
#include "app_services/devpanel/rate_offer_text.hpp"
#include "app_services/devpanel/test_helper.hpp"
#include "app_services/devpanel/window_owner.hpp"
#include "app_services/notifications/native_notifications.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/services/ad_network.hpp"
#include "engine/platform/services/url_opener.hpp"
#include "engine/platform/system_info.hpp"
#include "engine/routine/routine.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/base/const_settings.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/services/delayed_call_handler.hpp"
#include "framework/services/routine_handler.hpp"
#include "framework/services/service_container.hpp"

namespace Zorv {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using Window = HiddenInformation::HiddenWindow;

constexpr float kLineHeight = 30.f;      // information text, per line
constexpr float kAdLineHeight = 32.f;
// Fixed height of the whole control block, however many rows it holds. Step 2 adds it to
// contentHeight_, so the ad lines of step 3 start right below it.
constexpr float kControlsHeight = 450.f;
constexpr Color kBackground{0.f, 0.208f, 0.208f, 1.f};
constexpr Color kScrollTrack{1.f, 1.f, 1.f, 0.7f};
constexpr Color kScrollHandle{0.63f, 1.f, 0.63f, 1.f};
constexpr Color kBannerPlace{0.52f, 0.25f, 0.25f, 1.f};

std::string KindName(ADS::AdType type) { return std::string(ADS::AdTypeName(type)); }

// A plain cast, so the two enums must keep the same numeric values for each kind. OnNetworkEvent
// casts back the other way on the same condition.
engine::AdType ToNetwork(ADS::AdType type) { return static_cast<engine::AdType>(type); }

// Used as a direct index into the four-element line and listener arrays, without a range check, so
// a kind's value has to stay within 0 to 3.
int Index(ADS::AdType type) { return static_cast<int>(type); }

// A null line is skipped. That covers slots that step 3 never fills, so an event for a kind
// without lines writes nothing.
void SetLine(const engine::Ref<engine::Text>& line, std::string text) {
    if (line) line->text = std::move(text);
}

std::string Bold(const std::string& text) { return "<b>" + text + "</b>"; }

// Drops the fraction instead of rounding: 29.9 becomes "29".
std::string WholeNumber(float value) { return std::to_string(static_cast<long long>(value)); }

// The actions passed here capture the window through `this`, so they are bound to the root object
// that owns the window.
engine::Button& Button(RectTransform& row, const char* label, engine::GameObject* owner, std::function<void()> action) {
    return CanvasConstructor::AddButton(row, label, engine::Delegate<void()>::Bound(owner, std::move(action)));
}

engine::Toggle& Toggle(RectTransform& row, const std::string& label, bool isOn, engine::GameObject* owner,
                       std::function<void(CanvasConstructor::ChangeToggle&, bool)> action) {
    return CanvasConstructor::AddToggle(row, label, isOn, CanvasConstructor::ToggleHandler::Bound(owner, std::move(action)));
}

// The build steps run on the persistent routine host, one per frame, while the window lives.
engine::Routine BuildOverFrames(engine::Ref<engine::GameObject> root, Window* window,
                                std::array<void (Window::*)(), 3> steps) {
    // The step list is a by-value parameter and therefore lives in the coroutine's own frame,
    // after Create has returned.
    for (auto step : steps) {
        // Checked before each step, because the root owns the window: if it was destroyed between
        // two frames, the raw `window` pointer is dangling and must not be used.
        if (!root) co_return;
        (window->*step)();
        co_yield nullptr;
    }
}

}  // namespace

// --- the listener lines ---

void Window::AdListener::OnShown() {
    // Cleared on every showing, so that a completion from an earlier ad of this kind does not
    // count for this one.
    completeCalled = false;
    SetLine(info, KindName(type) + " Ad: Visible");
}

void Window::AdListener::OnShowFailed(const std::string& error) {
    SetLine(info, KindName(type) + " Ad Show failed: " + error);
}

void Window::AdListener::OnClick() { SetLine(info, KindName(type) + " Ad: Clicked"); }

void Window::AdListener::OnCompleted() {
    completeCalled = true;
    SetLine(info, KindName(type) + " Ad: Completed");
}

void Window::AdListener::OnClosed() {
    // The text depends on whether a completion came since the last showing: Shown, Completed,
    // Closed ends as "Impression and Completed", while Shown, Closed ends as "Successful
    // Impression".
    SetLine(info, KindName(type) + (completeCalled ? " Ad: Impression and Completed" : " Ad: Successful Impression"));
}

// --- the canvas and the window ---

RectTransform& Window::CreateCanvas() {
    RectTransform* rect = nullptr;
    engine::Canvas& canvas = CanvasConstructor::CreateCanvas(sceneName, engine::RenderMode::ScreenSpaceOverlay, rect);
    canvas.sortingOrder = kSortOrder;
    canvas.gameObject().GetComponent<engine::CanvasScaler>()->referenceResolution = {kReference, kReference};
    return *rect;
}

Window& Window::Create(const std::string& backToSceneName, RectTransform& parent) {
    Window& window = WindowOwner::Own<Window>(backToSceneName, parent);
    engine::Ref<engine::GameObject> root = window.baseObject;
    // The window that Create returns is not finished: widgets and subscriptions appear over the
    // following frames, and members such as bannerPlace stay null until their step ran.
    // builtSteps() tells how far it is.
    RoutineHandler::Start(BuildOverFrames(root, &window, {&Window::BuildStep1, &Window::BuildStep2, &Window::BuildStep3}));
    return window;
}

Window::HiddenWindow(const std::string& back, RectTransform& parent)
    : CanvasConstructor(sceneName, parent), backToSceneName(back) {
    const engine::Rect safe = engine::Screen::safeArea();
    // The lower bound of 1 keeps the division below defined when the screen reports a height of 0.
    const float screenHeight = static_cast<float>(std::max(1, engine::Screen::height()));
    // Converts screen pixels into canvas units. With safe.y = 60 on a screen 1200 pixels high and
    // a parent 700 units high, the offset is 60 / 1200 * 700 = 35.
    safeAreaTopOffset = safe.y / screenHeight * parent.rect().height;
}

std::pair<bool, ADS::AdPosition> Window::MirrorOf(ADS::AdPosition position) {
    using P = ADS::AdPosition;
    switch (position) {
        case P::TopLeft: return {false, P::BottomLeft};
        case P::TopRight: return {false, P::BottomRight};
        case P::BottomCenter: return {true, P::TopCenter};
        case P::BottomLeft: return {true, P::TopLeft};
        case P::BottomRight: return {true, P::TopRight};
        // Takes TopCenter and also every value not listed above, such as Undefined: they count as
        // being at the top and mirror to BottomCenter.
        default: return {false, P::BottomCenter};
    }
}

std::string Window::BuildInformation() {
    const engine::AdServiceSettings& ads = engine::AdNetwork::ServiceSettings();
    engine::AdNetwork& network = engine::AdNetwork::Current();
    std::ostringstream text;
    text << engine::Application::identifier() << ": " << Bold(engine::Application::version()) << "\n";
    text << engine::SystemInfo::engineName() << ": " << Bold(engine::SystemInfo::engineVersion()) << " Prototype: "
         << Bold(kFrameworkVersion) << " " << ads.shortName << ": " << Bold(ads.version) << "\n";
    text << "Core: " << engine::SystemInfo::processorCount() << "x" << engine::SystemInfo::processorFrequency() << "hz "
         << engine::SystemInfo::operatingSystem() << " RAM: " << engine::SystemInfo::systemMemorySize()
         << " GPU: " << engine::SystemInfo::graphicsMemorySize() << "\n";
    // Read in step 1, before step 3 sets the interval to 0, so the text shows the interval that is
    // in force outside the panel. The text is built once and does not follow later changes.
    text << "Audience:<b>" << ads.audience << "</b>|Inter delay:<b>" << WholeNumber(network.interstitialIntervalSeconds())
         << "</b>|Banner refresh:<b>" << ads.bannerRefreshSeconds << "</b>|LoadMode:<b>" << ads.loadingMode
         << "</b>|Consent:<b>" << network.ConsentText() << "</b>\n";
    text << "Rate Me " << RateOfferText() << "\n";
    text << "\n" << NativeNotifications::GetAllNotifications();
    return text.str();
}

void Window::BuildStep1() {
    // contentHeight_ is the running distance from the top of the content to the next free place.
    // Widgets hang from the top edge, which is why it is passed as a negative y.
    contentHeight_ = safeAreaTopOffset + 5.f;
    baseObject->AddComponent<engine::Image>().color = kBackground;

    RectTransform* view = nullptr;
    RectTransform& content = AddRectView(*baseTran, 1000.f, view);
    viewTran_ = view;
    mainContentTran = &content;
    mainScrollRect = view->gameObject().GetComponent<engine::ScrollRect>();
    const engine::Rect safe = engine::Screen::safeArea();
    const float screenWidth = static_cast<float>(std::max(1, engine::Screen::width()));
    // Anchors are fractions of the parent, so the safe area is divided by the screen width: a safe
    // area from 50 to 950 on 1000 pixels gives 0.05 to 0.95. The lowest 17% stays free for the
    // banner placeholder, which takes 15%.
    view->SetAnchors({safe.x / screenWidth, 0.17f}, {safe.xMax() / screenWidth, 1.f});
    view->SetSizeDelta({0.f, 0.f});
    view->SetAnchoredPosition({0.f, 0.f});
    // Half the width of the scroll bar, 12.5 units to the left. Step 3 makes the content 25 units
    // narrower, and the two together leave the strip on the right for the bar.
    content.SetAnchoredPosition({-rightScrollOffset / 2.f, 0.f});

    RectTransform* scroll = nullptr;
    AddObject("Scroll", *view, scroll, {1.f, 0.f, 1.f, 1.f}, engine::Rect(0.f, 0.f, rightScrollOffset, 0.f), 1.f, 0.5f);
    scroll->gameObject().AddComponent<engine::Image>().color = kScrollTrack;
    RectTransform* handle = nullptr;
    AddObject("Handle", *scroll, handle, {0.f, 0.f, 1.f, 1.f}, engine::Rect(0.f, 0.f, 0.f, 0.f));
    auto& handleImage = handle->gameObject().AddComponent<engine::Image>();
    handleImage.color = kScrollHandle;
    auto& bar = scroll->gameObject().AddComponent<engine::Scrollbar>();
    bar.handleRect = handle;
    bar.targetGraphic = &handleImage;
    bar.direction = engine::ScrollbarDirection::BottomToTop;
    mainScrollRect->SetVerticalScrollbar(&bar);
    scrollbar_ = &scroll->gameObject();

    engine::Text& info = AddText(content, {0.f, 1.f, 1.f, 1.f}, engine::Rect(0.f, -contentHeight_, 0.f, 0.f), 0.5f, 1.f);
    info.color = Color::white();
    info.alignment = engine::TextAnchor::UpperCenter;
    info.resizeTextMaxSize = 30;
    info.gameObject().AddComponent<engine::Outline>();
    info.text = BuildInformation();
    informationText = &info;

    // Starts at 1 because n line breaks separate n + 1 lines. BuildInformation writes at least 6
    // breaks itself, so the text gets at least 7 * 30 = 210 units. Lines are counted by breaks
    // only; a line that wraps is not given more room.
    int lines = 1;
    for (char c : info.text) lines += c == '\n' ? 1 : 0;
    const float height = static_cast<float>(lines) * kLineHeight;
    contentHeight_ += height;
    static_cast<RectTransform&>(info.transform()).SetSizeDelta({0.f, height});
    builtSteps_ = 1;
}

void Window::BuildStep2() {
    RectTransform& block = AddVertical(*mainContentTran);
    // Pivot and anchors at the top edge make the block grow downwards from -contentHeight_ and
    // span the content's width.
    block.SetPivot({0.f, 1.f});
    block.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    block.SetSizeDelta({0.f, kControlsHeight});
    block.SetAnchoredPosition({0.f, -contentHeight_});
    auto* column = block.gameObject().GetComponent<engine::VerticalLayoutGroup>();
    column->childControlWidth = column->childControlHeight = true;
    engine::GameObject* owner = baseObject.get();
    const auto Row = [&block] {
        RectTransform& row = AddHorizontal(block);
        auto* layout = row.gameObject().GetComponent<engine::HorizontalLayoutGroup>();
        layout->childControlWidth = layout->childControlHeight = true;
        // A lambda with a deduced return type would return a copy of the row; std::ref keeps it a
        // reference, which converts back to RectTransform& at each call.
        return std::ref(row);
    };

    RectTransform& utilities = Row();
    Button(utilities, "Rate app", owner, [this] { RateApp(); });
    // The toggle starts from the component's presence on the service container, the same thing
    // SwitchTestHelper changes, so a helper switched on in an earlier visit shows as on.
    const bool helperOn = ServiceContainer::ContainerObject().GetComponent<TestHelper>() != nullptr;
    Toggle(utilities, "Test Helper", helperOn, owner, [this](ChangeToggle&, bool on) { SwitchTestHelper(on); });
    Toggle(utilities, "Unlock progress", ZorvSettings::isUnlockedProgress, owner,
           [this](ChangeToggle&, bool on) { UnlockProgress(on); });
    Button(utilities, "Clear data", owner, [this] { ClearData(); });
    Button(utilities, "Close", owner, [this] { CloseWindow(); });

    RectTransform& gameplay = Row();
    // The music group can be null; the toggle then starts as off.
    Audio::AudioStreamContainer* music = AudioController::GetGroup(StreamGroup::MUSIC);
    Toggle(gameplay, "Enable Music", music ? !music->IsMuted() : false, owner,
           [this](ChangeToggle&, bool on) { EnableMusic(on); });
    debugToggle = &Toggle(gameplay, "Debug Ads", engine::AdNetwork::ServiceSettings().debugMode, owner,
                          [this](ChangeToggle&, bool on) { DebugAds(on); });
    Button(gameplay, "Test Push", owner, [this] { TestPush(); });

    RectTransform& ads1 = Row();
    Button(ads1, "Interstitial", owner, [this] { ShowInterstitial(); });
    Button(ads1, "Rewarded", owner, [this] { ShowRewarded(); });
    bannerVisibleToggle = &Toggle(ads1, "Small Banner", AdsManager::GetBannerVisible(), owner,
                                  [this](ChangeToggle&, bool on) { SwitchSmallBanner(on); });

    RectTransform& ads2 = Row();
    bannerDownToggle = &Toggle(ads2, "Ad Bot|Top", true, owner,
                               [this](ChangeToggle& sender, bool on) {
                                   if (sender.toggle) MoveBannerTopBot(*sender.toggle, on);
                               });
    Button(ads2, "Ad Left", owner, [this] { PlaceBanner(0); });
    Button(ads2, "Ad Center", owner, [this] { PlaceBanner(1); });
    Button(ads2, "Ad Right", owner, [this] { PlaceBanner(2); });

    RectTransform& ads3 = Row();
    const int managers = static_cast<int>(engine::AdNetwork::ServiceSettings().managerIds.size());
    for (int i = 0; i < managers; ++i) {
        // The index is captured by value, since each button needs its own number after the loop
        // has ended.
        Button(ads3, ("Open Debugger " + std::to_string(i)).c_str(), owner, [this, i] { OpenDebugger(i); });
    }
    Button(ads3, "ValidateAd", owner, [this] { ValidateAd(); });

    contentHeight_ += kControlsHeight;
    builtSteps_ = 2;
}

// Appends one line at contentHeight_ and moves that on by the line's height, so the order of the
// calls is the order on screen.
engine::Text& Window::AddInfoLine() {
    RectTransform* line = nullptr;
    AddObject("Line", *mainContentTran, line, {0.f, 1.f, 1.f, 1.f},
              engine::Rect(0.f, -contentHeight_, 0.f, kAdLineHeight), 0.5f, 1.f);
    engine::Text& text = AddText(*line, Vector2{0.05f, 0.f}, Vector2{1.f, 1.f});
    text.color = Color::white();
    text.alignment = engine::TextAnchor::MiddleLeft;
    contentHeight_ += kAdLineHeight;
    return text;
}

void Window::BuildStep3() {
    // Kept so that Unsubscribe can tell whether the network it subscribed to is still the current
    // one.
    adManager = &engine::AdNetwork::Current();
    lastAdInfo[Index(ADS::AdType::Banner)] = &AddInfoLine();
    UpdateLastInfo(ADS::AdType::Banner);
    lastAdInfo[Index(ADS::AdType::Interstitial)] = &AddInfoLine();
    UpdateLastInfo(ADS::AdType::Interstitial);
    lastAdInfo[Index(ADS::AdType::Rewarded)] = &AddInfoLine();
    // The empty result writes "Last Rewarded: " plus the last ad's information if there is some;
    // "Success" or "Fail" takes its place after a rewarded ad.
    OnRewardedrResult("");

    // The interval has to be saved before it is set to 0, as CloseWindow restores it from this
    // field.
    interstiitalInterval = adManager->interstitialIntervalSeconds();
    adManager->SetInterstitialIntervalSeconds(0.f);

    for (ADS::AdType kind : {ADS::AdType::Banner, ADS::AdType::Interstitial, ADS::AdType::Rewarded}) {
        currentAdInfo[Index(kind)] = &AddInfoLine();
        // A load may have finished or failed before the panel subscribed, so the first state is
        // polled. For an ad that is not ready no reason is at hand, hence "unknown"; later events
        // overwrite the line.
        if (adManager->IsReady(ToNetwork(kind))) {
            Manager_OnLoadedAd(kind);
        } else {
            Manager_OnFailedToLoadAd(kind, "unknown");
        }
        AdListener& listener = adListeners[Index(kind)];
        listener.type = kind;
        listener.info = &AddInfoLine();
    }

    engine::GameObject* owner = baseObject.get();
    networkHandler_ = engine::Delegate<void(const engine::AdEvent&)>::Bound(
        owner, [this](const engine::AdEvent& event) { OnNetworkEvent(event); });
    adManager->events() += networkHandler_;
    refreshHandler_ = engine::Delegate<void()>::Bound(owner, [this] { RefreshBannerPlace(); });
    AdsManager::OnBannerShown() += refreshHandler_;
    AdsManager::OnBannerHidden() += refreshHandler_;
    // Only created here. ShowInterstitial and ShowRewarded attach it once an ad is really shown,
    // and OnFullScreenAdClosed takes it off again.
    fullScreenClosedHandler_ = engine::Delegate<void()>::Bound(owner, [this] { OnFullScreenAdClosed(); });
    subscribed_ = true;

    RectTransform* place = nullptr;
    AddObject("BannerPlace", *baseTran, place);
    auto& placeImage = place->gameObject().AddComponent<engine::Image>();
    placeImage.color = kBannerPlace;
    place->gameObject().AddComponent<engine::Button>().targetGraphic = &placeImage;
    place->gameObject().AddComponent<ButtonClickSound>();
    bannerPlace = &placeImage;
    // Has to follow the assignment of bannerPlace, because the method returns at once while that
    // is null.
    RefreshBannerPlace();

    // By now contentHeight_ covers everything. With no safe-area offset and a 7-line text it is 5
    // + 210 + 450 + 9 * 32 = 953 units. The scroll bar is judged after this, since it compares
    // this height with the view's.
    mainContentTran->SetSizeDelta({-rightScrollOffset, contentHeight_});
    UpdateScrollbar();
    builtSteps_ = 3;
}

void Window::OnNetworkEvent(const engine::AdEvent& event) {
    const auto kind = static_cast<ADS::AdType>(event.type);
    AdListener& listener = adListeners[Index(kind)];
    switch (event.kind) {
        case engine::AdEventKind::Loaded: Manager_OnLoadedAd(kind); break;
        case engine::AdEventKind::FailedToLoad: Manager_OnFailedToLoadAd(kind, event.error); break;
        case engine::AdEventKind::Shown: listener.OnShown(); break;
        case engine::AdEventKind::FailedToShow: listener.OnShowFailed(event.error); break;
        case engine::AdEventKind::Clicked: listener.OnClick(); break;
        case engine::AdEventKind::Completed: listener.OnCompleted(); break;
        // Hidden and Closed are handled alike; if a network sends both for one ad, the second
        // writes the same text again.
        case engine::AdEventKind::Hidden:
        case engine::AdEventKind::Closed: listener.OnClosed(); break;
    }
}

void Window::UpdateScrollbar() {
    if (!scrollbar_ || !viewTran_ || !mainContentTran) return;
    scrollbar_->SetActive(mainContentTran->rect().height > viewTran_->rect().height);
}

void Window::Unsubscribe() {
    // Makes the call repeatable: closing the panel unsubscribes first, and the teardown of its
    // root then finds nothing left to do. It also covers a window that goes away before step 3 has
    // subscribed.
    if (!subscribed_) return;
    subscribed_ = false;
    AdsManager::OnBannerShown() -= refreshHandler_;
    AdsManager::OnBannerHidden() -= refreshHandler_;
    AdsManager::OnInterstitialClosed() -= fullScreenClosedHandler_;
    AdsManager::OnRewardedClosed() -= fullScreenClosedHandler_;
    // The network may have been replaced meanwhile (its events went with it).
    if (adManager && adManager == &engine::AdNetwork::Current()) adManager->events() -= networkHandler_;
}

// --- lines ---

void Window::UpdateLastInfo(ADS::AdType type) {
    const std::string kind = KindName(type);
    const std::string last = AdsManager::GetInfoLastActiveAd(type);
    SetLine(lastAdInfo[Index(type)], last.empty() ? "Last " + kind + " information not found" : "Last " + kind + ": " + last);
}

void Window::OnRewardedrResult(const std::string& valid) {
    const std::string last = AdsManager::GetInfoLastActiveAd(ADS::AdType::Rewarded);
    SetLine(lastAdInfo[Index(ADS::AdType::Rewarded)], "Last Rewarded: " + valid + (last.empty() ? "" : " " + last));
}

void Window::Manager_OnLoadedAd(ADS::AdType type) { SetLine(currentAdInfo[Index(type)], KindName(type) + " Ad: Ready"); }

void Window::Manager_OnFailedToLoadAd(ADS::AdType type, const std::string& error) {
    SetLine(currentAdInfo[Index(type)], KindName(type) + " Ad laod error: " + error);
}

// --- banner ---

void Window::RefreshBannerPlace() {
    const auto& lifecycle = AdsManager::smallBannerLifecycle();
    if (!lifecycle || !bannerPlace) return;
    const bool visible = AdsManager::GetBannerVisible();
    bannerPlace->gameObject().SetActive(!visible);
    // The toggle follows the banner when something else showed or hid it. If this reaches
    // SwitchSmallBanner, the value already equals the banner's visibility there, so no further
    // show or hide is requested.
    if (bannerVisibleToggle && bannerVisibleToggle->isOn() != visible) bannerVisibleToggle->SetIsOn(visible);
    float x = 0.5f;
    switch (lifecycle->GetPosition(std::nullopt)) {
        case ADS::AdPosition::TopLeft:
        case ADS::AdPosition::BottomLeft: x = 0.f; break;
        case ADS::AdPosition::TopRight:
        case ADS::AdPosition::BottomRight: x = 1.f; break;
        default: x = 0.5f; break;
    }
    RectTransform* place = bannerPlace->rectTransform();
    // The edge comes from the "Ad Bot|Top" toggle and the column from the banner's own position.
    // Without the toggle the bottom edge is used.
    const bool bottom = !bannerDownToggle || bannerDownToggle->isOn();
    if (bottom) {
        // Anchors and pivot share the same x, so the 350-unit wide placeholder sits flush at the
        // left (0) or right (1) edge, or centred at 0.5, without any offset.
        place->SetAnchors({x, 0.f}, {x, 0.15f});
        place->SetPivot({x, 0.f});
    } else {
        place->SetAnchors({x, 0.85f}, {x, 1.f});
        place->SetPivot({x, 1.f});
    }
    place->SetAnchoredPosition({0.f, 0.f});
    place->SetSizeDelta({350.f, 0.f});
}

void Window::MoveBannerTopBot(engine::Toggle&, bool isBot) {
    // For a banner at BottomLeft this gives (true, TopLeft). Switching the toggle to top then
    // differs from `atBottom` and moves the banner to TopLeft, while a request for the edge it is
    // already on ends at the next line.
    const auto [atBottom, mirror] = MirrorOf(AdsManager::GetAdPos());
    if (isBot == atBottom) return;
    AdsManager::RefreshSmallBanner(mirror, AdsManager::GetAdSize());
    if (viewTran_) {
        if (isBot) {
            // The view gives up the strip on the banner's new edge: 0.17 to 1 with the banner at
            // the bottom, 0 to 0.83 with it at the top. The x anchors are kept, as they hold the
            // safe area from step 1.
            viewTran_->SetAnchors({viewTran_->anchorMin().x, 0.17f}, {viewTran_->anchorMax().x, 1.f});
        } else {
            viewTran_->SetAnchors({viewTran_->anchorMin().x, 0.f}, {viewTran_->anchorMax().x, 0.83f});
        }
        UpdateScrollbar();
    }
    RefreshBannerPlace();
}

void Window::PlaceBanner(int column) {
    using P = ADS::AdPosition;
    const bool bottom = !bannerDownToggle || bannerDownToggle->isOn();
    const P bottoms[] = {P::BottomLeft, P::BottomCenter, P::BottomRight};
    const P tops[] = {P::TopLeft, P::TopCenter, P::TopRight};
    // `column` indexes the arrays unchecked and must be 0 to 2. Column 2 with the toggle on top
    // gives TopRight.
    AdsManager::SetBannerPosition(bottom ? bottoms[column] : tops[column]);
    RefreshBannerPlace();
}

void Window::SwitchSmallBanner(bool on) {
    if (on != AdsManager::GetBannerVisible()) {
        if (on) {
            AdsManager::ShowSmallBanner(ADS::AdPosition::Undefined);
        } else {
            AdsManager::HideSmallBanner();
        }
    }
    // Reads the visibility back instead of using `on`, so the placeholder stays in view if the
    // banner did not appear.
    if (bannerPlace) bannerPlace->gameObject().SetActive(!AdsManager::GetBannerVisible());
}

// --- full-screen ads ---

void Window::ShowInterstitial() {
    // When no ad is shown the method stops here: the panel stays visible and no handler is
    // attached. Otherwise the panel is hidden until OnFullScreenAdClosed shows it again.
    if (!AdsManager::ShowInterstitial(true)) return;
    baseObject->SetActive(false);
    AdsManager::OnInterstitialClosed() += fullScreenClosedHandler_;
}

void Window::ShowRewarded() {
    engine::GameObject* owner = baseObject.get();
    const bool shown = AdsManager::TryShowRewardedVideoAd(
        AdsManager::Callback::Bound(owner, [this] { OnRewardedrResult("Success"); }),
        AdsManager::Callback::Bound(owner, [this] { OnRewardedrResult("Fail"); }), false, true);
    if (!shown) return;
    AdsManager::OnRewardedClosed() += fullScreenClosedHandler_;
    baseObject->SetActive(false);
}

void Window::OnFullScreenAdClosed() {
    if (baseObject) baseObject->SetActive(true);
    // One handler serves both kinds of ad, so it is taken off both events. Left attached, it would
    // be added a second time by the next ad.
    AdsManager::OnRewardedClosed() -= fullScreenClosedHandler_;
    AdsManager::OnInterstitialClosed() -= fullScreenClosedHandler_;
    // Only the interstitial line is renewed here; the rewarded line is written by the result
    // callbacks of ShowRewarded.
    UpdateLastInfo(ADS::AdType::Interstitial);
}

// --- the other controls ---

void Window::RateApp() { engine::UrlOpener::Open(ConstSettings::GetApplicationMarketURL()); }

void Window::SwitchTestHelper(bool on) {
    engine::GameObject& container = ServiceContainer::ContainerObject();
    if (on) {
        // The check keeps a single helper on the container when the toggle is reported on while
        // one exists.
        if (!container.GetComponent<TestHelper>()) ServiceContainer::AddComponent<TestHelper>();
    } else if (TestHelper* helper = container.GetComponent<TestHelper>()) {
        engine::Destroy(*helper);
    }
}

void Window::UnlockProgress(bool on) { ZorvSettings::isUnlockedProgress = on; }

void Window::ClearData() { engine::Prefs::DeleteAll(); }

// The toggle says "enabled" but the controller takes "muted", hence the negation.
void Window::EnableMusic(bool on) { AudioController::MuteStreams(StreamGroup::MUSIC, !on, false); }

void Window::DebugAds(bool on) { engine::AdNetwork::ServiceSettings().debugMode = on; }

void Window::TestPush() {
    // The notification is due 10 seconds from now and the app quits right after scheduling it, so
    // it is tested with the app not running.
    NativeNotifications::Builder("Test Title", "Test message").DelaySeconds(10).Build();
    engine::Application::Quit();
}

void Window::OpenDebugger(int index) { AdDebuggerWindow::Open(index); }

void Window::ValidateAd() {
    for (const std::string& finding : engine::AdNetwork::Current().ValidateIntegration()) {
        engine::Log::Info("Ad integration check: " + finding);
    }
}

void Window::CloseWindow() {
    // A second press of "Close" before the scene has changed must not load the scene or schedule
    // the banner call again.
    if (closed_) return;
    closed_ = true;
    engine::AdNetwork& network = engine::AdNetwork::Current();
    // The saved interval exists only once step 3 ran. Closing earlier would otherwise overwrite
    // the network's interval with the field's initial 0.
    if (builtSteps_ >= 3) network.SetInterstitialIntervalSeconds(interstiitalInterval);
    Unsubscribe();
    AdsManager::ResetLastInterstitialTime();
    engine::SceneManager::LoadScene(backToSceneName);
    // The lambda captures nothing, because the window is gone with the panel scene by the time it
    // runs.
    DelayedCallHandler::Invoke([] { AdsManager::RefreshSmallBannerForCurrentScene(); }, 1.f, false, true);
}

}  // namespace Zorv

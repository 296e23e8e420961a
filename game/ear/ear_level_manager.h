#pragma once
// The ear game's treatment ("EarDoctor::LevelManager"). It lays the level file's tools out on a shelf of its
// own heights, opens the patient's mouth (injuries, then the tool tray) when the level starts, moves to the next
// phase by itself half a second after a phase is finished, hands the five done marks to fixed list positions
// (the 3 + 5 + 5 + 1 treatment), zooms out of the ear for the last tool and ends with a photo of the patient.
#include <string_view>

#include "engine/core/coro.h"
#include "engine/render/draw_list.h"
#include "game/level/level_manager.h"

namespace tw::game::EarDoctor {

// The treatment's last photo, kept in memory for the run until the save button offers it: the frame as drawn when the
// child pressed the shutter, and whose photo it is.
struct PhotoState {
    bool taken = false;
    int patient = -1;
    DrawList picture;
};
PhotoState& photoState(World& world);

class LevelManager : public game::LevelManager {
    TW_COMPONENT(LevelManager)
public:
    static constexpr float kManyToolsY = -540;  // shelf height of phases of three or more tools
    static constexpr double kNextPhaseDelay = 0.5;
    static constexpr double kGoToNextPhaseDelay = 0.7;
    static constexpr double kInjuriesShownFor = 1.2;  // before the tray comes in
    static constexpr double kTrayArrives = 0.44;      // before the cover over the tray goes
    static constexpr double kSmallEarDelay = 0.7;
    static constexpr double kBigEarDelay = 1.0;
    static constexpr int kEarMarks = 5;
    static constexpr const char* kEarHolder = "EarHolder";  // its child "AnimationHolder" zooms the ear
    static constexpr const char* kEarAnimation = "AnimationHolder";
    static constexpr const char* kItemsCover = "ItemsCoverImage";
    static constexpr const char* kNoAwakeTool = "Item20";  // the middle tool of a five-tool phase set up later
    static constexpr const char* kShutterSound = "CameraSound";

    NodeRef cameraPhaseButton;
    Ref<Animator> itemsHolderAnimator;
    NodeRef injuriesHolder;
    NodeRef itemsHolder;
    bool toothOneSet = false;
    bool toothTwoSet = false;
    NodeRef showVideoRewardPopup;
    NodeRef photoHolder;  // shown when the photo phase begins: the frame and its shutter button
    NodeRef photoFlash;   // shown when the shutter is pressed
    NodeRef sidetoolsHolder;  // the side tools: hidden until the tray is in

    static void describe(TypeBuilder<LevelManager>& t);

    void NextPhaseClicked() override;
    void PreviousPhaseClicked() override;
    void CameraButtonPhaseClicked() override;
    void PlayEarZoomAnimation() override;
    Node* injuriesHolderNode() const override { return injuriesHolder.get(); }
    void OpenMouth();
    void ShowVideoRewardPopup();
    // The popup's watch button: closes the popup and asks for a rewarded video (none plays without an ad
    // network: "VideoNotAvailable" opens and the treatment goes on).
    void WatchVideoReward();
    void CheckIfItemIsfinishedAndGoToNextPhase(ToolBehaviour* tool);
    // The shutter of the photo phase: the picture is kept in memory, the next-patient button comes.
    void TakePhoto();

    // The save button on the photo: the scene's save-picture dialog on the kept frame.
    void SavePhoto();
    bool inPhotoPhase() const { return photoPhase_; }
    bool nextPhaseRunning() const { return isCoroutineRunning("NextPhase"); }

protected:
    bool createLevel() override;
    void onPhaseFinished() override;
    float toolY(const std::string& phaseCode) const override;
    bool defersSetUp(const Node& tool) const override;
    void markTool(const Placement& at, int patient) override;

private:
    Task nextPhase();
    Task openMouth();
    Task zoomOut();
    Task bigEar();
    Task goToNextPhase();
    Node* sceneNode(std::string_view name) const;
    Animator* earAnimator() const;
    Animator* characterHolderAnimator() const;

    bool photoPhase_ = false;
};

}  // namespace tw::game::EarDoctor

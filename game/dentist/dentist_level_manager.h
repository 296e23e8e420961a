#pragma once
// The dentist's treatment ("DentistDoctor::LevelManager"). The shelf is laid out as the hospital's, but the
// tools keep the done marks authored with them, and the tray waits hidden until the child taps
// "OpenMouthButton": the mouth opens, the tray slides in and the rotten teeth and the water spot are bound to
// the tools that treat them. Every counted tool fills the mouth with water for the water sucker; the phase
// buttons switch at once; the last phase ends in a photo of the smiling patient (kept in memory, never written)
// and the next-patient button.
#include <string>

#include "engine/render/draw_list.h"
#include "game/level/level_manager.h"

namespace tw::game::dentist {

class LevelManager : public game::LevelManager {
    TW_COMPONENT(LevelManager)
public:
    static constexpr const char* kOpenMouthButton = "OpenMouthButton";
    static constexpr const char* kItemsCover = "ItemsCoverImage";
    static constexpr const char* kWaterSpot = "WaterRemovalPlace";
    static constexpr const char* kRottenTooth1 = "RottenTooth1";
    static constexpr const char* kRottenTooth2 = "RottenTooth2";
    static constexpr const char* kMouthOpenState = "CharacterDNormalMouthOpen";
    static constexpr const char* kZoomState = "CharacterZoomAnimation";
    static constexpr const char* kWaterFill = "WaterFill";
    static constexpr const char* kPhotoFlash = "PhotoFlash";
    static constexpr int kRottenTeethTool = 3;  // allItems[3] treats the two rotten teeth
    static constexpr int kWaterRemoverSlot = 1;  // child 1 of sidetoolsHolder
    // The mouth-opening sequence's waits: 1 s, 0.2 s, 0.14 s, 0.3 s.
    static constexpr double kOpenWaits[] = {1.0, 0.2, 0.14, 0.3};

    // Scene fields beyond the core's.
    NodeRef cameraPhaseButton;
    Ref<Animator> itemsHolderAnimator;
    NodeRef injuriesHolder;
    NodeRef itemsHolder;
    NodeRef showVideoRewardPopup;
    NodeRef sidetoolsHolder;
    NodeRef startGameHandClickHolder;
    NodeRef photoHolder;  // the picture taken in the photo phase; its animator plays "PhotoFlash"
    std::vector<SpriteName> photoSprites;  // per patient: the smile the photo shows ("Frame/Picture")
    // Run-time state.
    NodeRef waterInMouth;
    bool toothOneSet = false;
    bool toothTwoSet = false;

    static void describe(TypeBuilder<LevelManager>& t);

    void OpenMouth();
    void ActivateWaterInMouth() override;
    void NextPhaseClicked() override;
    void PreviousPhaseClicked() override;
    void CameraButtonPhaseClicked() override;
    void ShowVideoRewardPopup();
    // The save button on the photo: the scene's save-picture dialog, on the frame kept at the shutter.
    void SavePhoto();
    // Asks for a rewarded video; with none to play the scene's "VideoNotAvailable" opens and nothing waits.
    void WatchVideoReward();

    bool mouthOpened() const { return mouthOpening_; }
    bool photoTaken() const { return !photo_.empty(); }
    // What the photo shows: the patient's name and the treated teeth, held in memory for the save dialog.
    const std::string& photo() const { return photo_; }
    bool videoWatched() const { return videoWatched_; }

protected:
    bool createLevel() override;
    bool assignsMarks() const override { return false; }
    float toolY(const std::string& code) const override;
    bool defersSetUp(const Node& tool) const override;
    void onPhaseFinished() override;

private:
    Task openMouthSequence();
    void bindWater();
    void bindRottenTeeth();

    bool mouthOpening_ = false;
    bool videoWatched_ = false;
    std::string photo_;
    DrawList photoFrame_;
};

}  // namespace tw::game::dentist

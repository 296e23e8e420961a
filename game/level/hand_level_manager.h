#pragma once
// The hand and foot games' level manager. These games read no level file: the tools stand where the scene puts
// them and set themselves up, the phase quests come with the scene, and patients differ only by their pictures,
// chosen from per-patient tables onto the image holders of the one hand (or foot) the scene draws. Three
// phases: the front, the back (the hand turns over), and a photo taken with the camera button.
#include <string>
#include <vector>

#include "game/level/level_manager.h"

namespace tw::game {

class HandLevelManager : public LevelManager {
    TW_COMPONENT(HandLevelManager)
public:
    static constexpr int kCameraPhase = 2;
    static constexpr const char* kCameraSound = "CameraSound";

    NodeRef cameraPhaseButton;
    // Holder and sprite tables, in pairs. A table for a group of holders gives one picture per patient, or (the
    // ones that say "per holder") one per holder and patient: entry patient × holders + holder.
    Ref<Image> frontHandImageHolder;
    std::vector<SpriteName> handFronts;
    Ref<Image> backHandImageHolder;
    std::vector<SpriteName> handBacks;
    std::vector<Ref<Image>> fingerImageHolders;
    std::vector<SpriteName> fingers;
    std::vector<Ref<Image>> iceFingersHolders;  // per holder
    std::vector<SpriteName> iceFingers;
    std::vector<Ref<Image>> fingerCallusesHolders;
    std::vector<SpriteName> fingerCalluses;
    std::vector<Ref<Image>> frontHandCutsHolders;  // per holder
    std::vector<SpriteName> frontHandCuts;
    std::vector<Ref<Image>> glassImagesHolders;
    std::vector<SpriteName> glassImages;
    std::vector<Ref<Image>> backHandCutsHolders;  // per holder
    std::vector<SpriteName> backHandCuts;
    Ref<Image> biteImageHolder;
    std::vector<SpriteName> biteImages;
    Ref<Image> frontHandExtensionImageHolder;
    std::vector<SpriteName> frontHandExtensions;
    Ref<Image> backHandExtensionImageHolder;
    std::vector<SpriteName> backHandExtensions;
    std::vector<Ref<Image>> zanoktice1Holders;
    std::vector<SpriteName> zanoktice1;
    std::vector<Ref<Image>> zanoktice2Holders;
    std::vector<SpriteName> zanoktice2;

    static void describe(TypeBuilder<HandLevelManager>& t);

    void NextPhaseClicked() override;
    void PreviousPhaseClicked() override;
    void ToggleTurnHandButton() override;
    // The photo that ends the treatment: the camera sound, the cheer and the way to the next patient.
    void CameraButtonPhaseClicked() override;

protected:
    bool createLevel() override;
    // The foot game hides its patient's figure while the foot shows its sole; the hand game has nothing to hide.
    virtual void showFigure(bool) {}
    // After the pictures, before the manager registers (the foot game shuffles its tools here).
    virtual void arrangeTools() {}

private:
    bool applyPictures(int patient);
};

}  // namespace tw::game

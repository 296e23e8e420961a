#pragma once
// The save-picture dialog ("Canvas/PopUps/PopUpDialogSavePicture", prefab "Shell/PopUpDialogSavePicture"): the
// photo in a frame with a save and a cancel button. The manager sits on an active node of the scene of its own
// (popups start hidden), which it names "DialogSavePictureManager". Save asks the grown-up gate first, since the copy
// goes into the family's own pictures folder, then writes the picture (game/util/save_picture.h) and tells the outcome
// in the menu manager's message popup.
//
//   if (auto* d = DialogSavePictureManager::of(world())) d->ShowDialog("SMILE!", photo, previewSprite);
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/render/draw_list.h"
#include "game/util/save_picture.h"

namespace tw::game {

class DialogSavePictureManager : public Behaviour {
    TW_COMPONENT(DialogSavePictureManager)
public:
    static void describe(TypeBuilder<DialogSavePictureManager>& t);
    static constexpr const char* kNodeName = "DialogSavePictureManager";
    static constexpr const char* kDialog = "Canvas/PopUps/PopUpDialogSavePicture";
    static constexpr const char* kPreview =
        "Canvas/PopUps/PopUpDialogSavePicture/AnimationHolder/Body/ContentHolder/TextBG/PictureMask/RawImage";
    static constexpr const char* kTitle =
        "Canvas/PopUps/PopUpDialogSavePicture/AnimationHolder/Body/HeaderHolder/TextHeader";
    static constexpr const char* kSavedTitle = "PICTURE SAVED";
    static constexpr const char* kNotSavedTitle = "PICTURE NOT SAVED";
    static constexpr const char* kNoGallery = "Galery folder could not be found.";
    static constexpr double kFailureDelay = 2;

    NodeRef savePictureDialog;
    NodeRef dialogContent;
    NodeRef dialogTitle;
    bool dialogState = false;
    bool dialogResult = false;
    std::string directoryName = "Tumbleward";  // the folder in the data and pictures folders
    std::string pictureName = "Photo";         // a free name is chosen beside earlier pictures

    // The one of the scene, by its node's name; nullptr when the scene has none.
    static DialogSavePictureManager* of(World& world);

    void awake() override;

    // Opens the dialog on `picture` (a kept frame); the preview shows `preview` when given.
    void ShowDialog(const std::string& title, const DrawList& picture, const SpriteName& preview = {});
    void SetDialogResult(bool result) { dialogResult = result; }
    void SetDialogState(bool state) { dialogState = state; }
    // The dialog's buttons: save (behind the grown-up gate) or leave it.
    void SaveClicked();
    void CancelClicked();
    // Writes the picture and shows the outcome; nothing is written without a data folder or with a bad name.
    SaveOutcome SavePicture(const DrawList& picture, const std::string& directory, const std::string& name);

    const DrawList& shownPicture() const { return picture_; }

private:
    void closeDialog();
    void showOutcome(const SaveOutcome& outcome);
    void showMessage(const char* title, std::string text, double delay = 0);

    DrawList picture_;
};

// The frame as it would be drawn now, kept for a later save.
void keepFrame(World& world, DrawList& out);

// On the dialog's buttons: sets the answer or the open flag of the scene's "DialogSavePictureManager".
class DialogBackPressResult : public Behaviour {
    TW_COMPONENT(DialogBackPressResult)
public:
    static void describe(TypeBuilder<DialogBackPressResult>& t);
    void SetResult(bool result);
    void SetState(bool state);
};

}  // namespace tw::game

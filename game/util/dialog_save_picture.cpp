/*
 * Connects the save-picture popup to the code that writes the files. ShowDialog keeps the picture
 * and opens the popup; either button records the answer and closes it, and saving goes on only
 * through the grown-up gate's callback. SavePicture then hands a PNG writer and the platform's
 * folders to savePictureFiles, and turns the outcome into a log line and a message popup. The
 * message runs in a coroutine, since it has to wait until no other popup is open. A second small
 * behaviour forwards an answer or open flag to the scene's manager.
 */
#include "game/util/dialog_save_picture.h"

#include "engine/core/coro.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/node_search.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/render/picture_source.h"
#include "engine/render/scene_walk.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/connect_button.h"
#include "game/meta/grown_up_gate.h"
#include "game/shell/menu_manager.h"
#include "game/variants/game_class.h"
#include "platform/platform.h"

namespace tw::game {

void DialogSavePictureManager::describe(TypeBuilder<DialogSavePictureManager>& t) {
    using D = DialogSavePictureManager;
    t.field("savePictureDialog", &D::savePictureDialog)
        .field("dialogContent", &D::dialogContent)
        .field("dialogTitle", &D::dialogTitle)
        .field("dialogState", &D::dialogState)
        .field("dialogResult", &D::dialogResult)
        .field("directoryName", &D::directoryName)
        .field("pictureName", &D::pictureName)
        .op("SetDialogResult", &D::SetDialogResult)
        .op("SetDialogState", &D::SetDialogState)
        .op("SaveClicked", &D::SaveClicked)
        .op("CancelClicked", &D::CancelClicked);
}
TW_REGISTER_GAME_CLASS(DialogSavePictureManager, "DialogSavePictureManager")

void DialogBackPressResult::describe(TypeBuilder<DialogBackPressResult>& t) {
    // Both operations take a bool and change only the manager's flags; they neither close the
    // popup nor start a save.
    t.op("SetResult", &DialogBackPressResult::SetResult).op("SetState", &DialogBackPressResult::SetState);
}
TW_REGISTER_GAME_CLASS(DialogBackPressResult, "DialogBackPressResult")

DialogSavePictureManager* DialogSavePictureManager::of(World& world) {
    // The lookup goes by node name, so it depends on awake having given the node that name.
    Node* n = findNamed(world, kNodeName);
    return n ? n->get<DialogSavePictureManager>() : nullptr;
}

void DialogSavePictureManager::awake() {
    // References already set in the scene are kept; only empty ones are looked up by path. A
    // missing node is logged here and leaves the reference empty, which the later methods check
    // for.
    auto bind = [this](NodeRef& ref, const char* path) {
        if (!ref) ref = NodeRef(world().findQuiet(path));
        if (!ref) log::warn("DialogSavePictureManager: no '", path, "' in scene '", world().activeSceneName(), "'");
    };
    bind(savePictureDialog, kDialog);
    bind(dialogContent, kPreview);
    bind(dialogTitle, kTitle);
    // The dialog's buttons answer here whatever the scene calls this node.
    if (Node* dialog = savePictureDialog.get()) {
        Node* body = dialog->find("AnimationHolder/Body");
        // A missing body reaches connectButton as a null button. Only the save button's failure is
        // logged; the dialog can do without a cancel button.
        if (!connectButton(body ? body->childNamed("ButtonSave") : nullptr, *this,
                           [](Component& c) { static_cast<DialogSavePictureManager&>(c).SaveClicked(); }))
            log::warn("DialogSavePictureManager: the dialog has no save button");
        connectButton(body ? body->childNamed("ButtonCancel") : nullptr, *this,
                      [](Component& c) { static_cast<DialogSavePictureManager&>(c).CancelClicked(); });
    }
    // From here on the static lookup finds this manager, even if the scene gave its node another
    // name.
    node().setName(kNodeName);
}

void DialogSavePictureManager::ShowDialog(const std::string& title, const DrawList& picture,
                                          const SpriteName& preview) {
    // Kept in a member because the save happens later, after the gate has been answered.
    picture_ = picture;
    if (Node* content = dialogContent.get(); content && !preview.empty())
        if (auto* image = content->get<Image>()) image->sprite = preview;
    if (Node* header = dialogTitle.get())
        if (auto* text = header->get<Text>()) text->text = title;
    // Without a menu manager or dialog node nothing opens, yet the flags below are still set as
    // for an open dialog.
    if (MenuManager* menus = MenuManager::of(world()); menus && savePictureDialog)
        menus->ShowPopUpMenu(savePictureDialog.get());
    dialogState = true;
    // Clears the answer left from an earlier showing.
    dialogResult = false;
}

void DialogSavePictureManager::closeDialog() {
    dialogState = false;
    // The open flag is already cleared above, so it drops even when there is no popup to close.
    if (MenuManager* menus = MenuManager::of(world()); menus && savePictureDialog)
        menus->ClosePopUpMenu(savePictureDialog.get());
}

void DialogSavePictureManager::CancelClicked() {
    dialogResult = false;
    closeDialog();
}

void DialogSavePictureManager::SaveClicked() {
    // Records the button press, not a finished save: it is already true while the gate is still
    // asking.
    dialogResult = true;
    closeDialog();
    // The answer may come after the scene has gone, so the callback holds a Ref and does nothing
    // once the manager is destroyed. Picture and names are read when the callback runs, so a
    // ShowDialog in between would change what is saved.
    GrownUpGate::ask(
        world(),
        [ref = Ref<DialogSavePictureManager>(this)] {
            if (auto* self = ref.get()) self->SavePicture(self->picture_, self->directoryName, self->pictureName);
        },
        "saving the picture in the pictures folder");
}

void keepFrame(World& world, DrawList& out) {
    std::vector<WalkItem> items;
    walkScene(world, items);
    // Emptied before building, so a list that is used again does not keep the previous frame's
    // content.
    out.reset();
    buildDrawList(world, items, out);
}

SaveOutcome DialogSavePictureManager::SavePicture(const DrawList& picture, const std::string& directory,
                                                  const std::string& name) {
    Platform* platform = Platform::of(world());
    PictureSource* pictures = world().services().pictures;
    // Capturing the picture by reference is enough, because savePictureFiles calls the writer
    // before it returns. Without a picture source the writer returns false, which ends as
    // PrivateFailed.
    PngWrite write = [pictures, &picture](std::FILE* out) {
        if (pictures) return pictures->writePng(picture, out);
        log::error("Picture: this run draws no pixels");
        return false;
    };
    // Without a platform both folders are empty, and the empty data folder already gives
    // PrivateFailed. With the default names the first save is Tumbleward/Photo.png and the next
    // Tumbleward/Photo-2.png. Each folder picks its own free name, so the private file and the
    // gallery copy may carry different numbers.
    SaveOutcome o = savePictureFiles(write, platform ? platform->dataFolder() : std::filesystem::path(),
                                     platform ? platform->galleryFolder() : std::string(), directory, name);
    showOutcome(o);
    return o;
}

void DialogSavePictureManager::showMessage(const char* title, std::string text, double delay) {
    // The dialog is still hiding when a save ends at once: the message waits for the popup lock to free.
    startCoroutine(
        [](DialogSavePictureManager* self, const char* title, std::string text, double delay) -> Task {
            // The lambda captures nothing and takes its values as parameters, which live in the
            // coroutine's frame; captures would be lost with the temporary lambda. The title is
            // only a pointer, so callers must pass text that outlives the wait, such as a literal.
            if (delay > 0) co_await wait(delay);
            // The manager is looked up again on each check. If there is none the wait ends and the
            // message is dropped, instead of waiting forever.
            co_await waitUntil([self] {
                MenuManager* m = MenuManager::of(self->world());
                return !m || !m->popups.popupOpened;
            });
            if (MenuManager* m = MenuManager::of(self->world())) m->ShowPopUpMessage(title, text);
        }(this, title, std::move(text), delay),
        "ShowOutcome");
}

void DialogSavePictureManager::showOutcome(const SaveOutcome& o) {
    // Each problem gets a log line with the technical reason and a plainer message for the player.
    // In the NoGallery and GalleryFailed cases the private copy has been written and stays.
    switch (o.problem) {
    case SaveProblem::None:
        log::info("Picture saved: ", o.privateFile.string(), " and ", o.galleryFile.string());
        log::info("NAIL picture saved");
        showMessage(kSavedTitle, " ");
        return;
    case SaveProblem::NoGallery:
        log::warn("Picture kept only in the game's folder (", o.privateFile.string(), "): no pictures folder");
        // This message waits at least kFailureDelay, 2 seconds, before it starts checking for an
        // open popup; the others check at once.
        showMessage(kNotSavedTitle, kNoGallery, kFailureDelay);
        return;
    case SaveProblem::BadName:
        log::error("Picture not saved: ", o.reason);
        showMessage(kNotSavedTitle, "This picture cannot be saved under that name.");
        return;
    case SaveProblem::PrivateFailed:
        log::error("Picture not saved: ", o.reason);
        showMessage(kNotSavedTitle, "There is no room to save the picture, or the folder cannot be written.");
        return;
    case SaveProblem::GalleryFailed:
        log::error("Picture not copied to the pictures folder: ", o.reason, "; kept in ", o.privateFile.string());
        showMessage(kNotSavedTitle, "The pictures folder cannot be written. The picture is kept in the game.");
        return;
    }
}

void DialogBackPressResult::SetResult(bool result) {
    // In a scene without a manager the call does nothing.
    if (auto* d = DialogSavePictureManager::of(world())) d->SetDialogResult(result);
}

void DialogBackPressResult::SetState(bool state) {
    if (auto* d = DialogSavePictureManager::of(world())) d->SetDialogState(state);
}

}  // namespace tw::game

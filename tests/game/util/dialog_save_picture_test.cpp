/*
 * Drives the save-picture dialog in a test world, from the tapped button to the files on disk. A
 * fixture builds the scene once per call of open(), with a stub platform and a stub renderer that
 * the world reaches by pointer. The tests then show the dialog or call the manager directly, and
 * step the world so that popups can open and close. What they check is node state, the text of the
 * message popup, the count of drawn pictures and the files below a temporary directory.
 */
#include "game/util/dialog_save_picture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/picture_source.h"
#include "game/shell/menu_scene_fixture.h"
#include "tests/support/stub_platform.h"
#include "tests/support/temp_dir.h"

namespace tw::game::menutest {
namespace {

// Stands in for the renderer: every picture is the same few bytes.
struct FixedPictures : PictureSource {
    // Counts calls, so a test can tell that no picture was drawn even where no file would show it.
    int drawn = 0;
    bool writePng(const DrawList&, std::FILE* out) override {
        ++drawn;
        // fputs stops at a zero byte, so the text must hold none; it returns a negative value on
        // failure, which becomes false here.
        return std::fputs("\x89PNG\r\n\x1a\npicture", out) >= 0;
    }
};

class SavePictureDialogTest : public MenuManagerTest {
protected:
    // The dentist's treatment scene with the dialog and its manager placed as the treatment scene has them.
    DialogSavePictureManager& open() {
        // The services point at members of this fixture and are set before the scene is entered.
        world.services().platform = &device;
        world.services().pictures = &pictures;
        device.dataDir = tmp / "data";
        device.gallery = (tmp / "Pictures").string() + "/";
        // With the gate off, a tap on save goes straight to writing; a test that wants the gate
        // turns it on after open().
        device.settingsValue.grownUpGate = false;
        enter("DentistLevel");
        Node* dialog =
            assets.instantiatePrefab(world, "Shell/PopUpDialogSavePicture", world.findQuiet("Canvas/PopUps"));
        addByName(*dialog, registeredName(GameId::Dentist, "Menu"));
        dialog->setActive(false);
        Node& holder = world.createUiNode("Saver", world.findQuiet("Canvas"));
        // The cast is unchecked: the registered name has to yield this very type.
        auto* d = static_cast<DialogSavePictureManager*>(
            addByName(holder, registeredName(GameId::Dentist, "DialogSavePictureManager")));
        world.step(kFrame);
        return *d;
    }
    // Joins header and body as "header / body". The popup has to be in the scene already, since
    // the nodes found are used directly.
    std::string message() {
        const std::string body = "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/";
        return world.findQuiet(body + "HeaderHolder/TextHeader")->get<Text>()->text + " / " +
               world.findQuiet(body + "ContentHolder/TextBG/TextMessage")->get<Text>()->text;
    }
    void tapSave() {
        world.findQuiet(std::string(DialogSavePictureManager::kDialog) + "/AnimationHolder/Body/ButtonSave")
            ->get<Button>()
            ->click();
    }

public:
    // Public because the setUp lambdas of the case table reach these through a reference to the
    // fixture, which protected access would not allow.
    twtest::TempDir tmp{"tw-dialog"};
    twtest::StubPlatform device;
    FixedPictures pictures;
};

TEST_F(SavePictureDialogTest, TheDialogShowsThePhotoAndSaveWritesBothCopiesAndSaysSo) {
    DialogSavePictureManager& d = open();
    // open() created the node as "Saver", so the name has been changed by now.
    EXPECT_EQ(d.node().name(), "DialogSavePictureManager");
    EXPECT_EQ(DialogSavePictureManager::of(world), &d);
    d.ShowDialog("SAVE THE PHOTO?", DrawList{}, SpriteName{"shell/photo_frame"});
    run(1.3);
    Node* dialog = world.findQuiet(DialogSavePictureManager::kDialog);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_TRUE(d.dialogState);
    EXPECT_EQ(world.findQuiet(DialogSavePictureManager::kTitle)->get<Text>()->text, "SAVE THE PHOTO?");
    EXPECT_EQ(world.findQuiet(DialogSavePictureManager::kPreview)->get<Image>()->sprite.name, "shell/photo_frame");
    EXPECT_EQ(pictures.drawn, 0) << "nothing is written before save is tapped";

    // Capturing starts before the tap so that the line logged while saving is caught.
    log::Capture cap;
    tapSave();
    run(1.3);
    EXPECT_TRUE(d.dialogResult);
    EXPECT_FALSE(d.dialogState);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(cap.contains("NAIL picture saved"));
    // The body text is a single space, hence two spaces after the slash.
    EXPECT_EQ(message(), "PICTURE SAVED /  ");
    EXPECT_TRUE(std::filesystem::exists(tmp / "data/Tumbleward/Photo.png"));
    EXPECT_TRUE(std::filesystem::exists(tmp / "Pictures/Tumbleward/Photo.png"));
}

TEST_F(SavePictureDialogTest, CancelWritesNothingAndTheGateHoldsTheSaveBack) {
    DialogSavePictureManager& d = open();
    d.ShowDialog("SAVE THE PHOTO?", DrawList{});
    run(1.3);
    world.findQuiet(std::string(DialogSavePictureManager::kDialog) + "/AnimationHolder/Body/ButtonCancel")
        ->get<Button>()
        ->click();
    run(1.3);
    EXPECT_FALSE(d.dialogResult);
    EXPECT_FALSE(world.findQuiet(DialogSavePictureManager::kDialog)->activeSelf());

    // Set after open(), which switches the gate off; the same dialog is then shown a second time.
    device.settingsValue.grownUpGate = true;
    d.ShowDialog("SAVE THE PHOTO?", DrawList{});
    run(1.3);
    tapSave();
    run(1.3);
    EXPECT_NE(world.findQuiet("Canvas/GrownUpGate"), nullptr);
    // The counter is not reset in between, so 0 covers the cancelled round as well.
    EXPECT_EQ(pictures.drawn, 0) << "written only once a grown-up answered";
    EXPECT_FALSE(std::filesystem::exists(tmp / "data/Tumbleward"));
}

// Each outcome reaches the message popup; the missing pictures folder only after two seconds.
TEST_F(SavePictureDialogTest, EachOutcomeHasItsMessage) {
    struct Case {
        const char* what;
        std::function<void(SavePictureDialogTest&)> setUp;
        std::string name;
        std::string shown;
        // Seconds the message is held back; 0 skips the check that it is still hidden.
        double after;
    };
    const Case cases[] = {
        {"no pictures folder", [](SavePictureDialogTest& t) { t.device.gallery.clear(); }, "Photo",
         "PICTURE NOT SAVED / Galery folder could not be found.", 2},
        {"a name leaving the folder", [](SavePictureDialogTest&) {}, "../Photo",
         "PICTURE NOT SAVED / This picture cannot be saved under that name.", 0},
        {"the data folder cannot be made", [](SavePictureDialogTest& t) { t.tmp.write("data", "a file"); }, "Photo",
         "PICTURE NOT SAVED / There is no room to save the picture, or the folder cannot be written.", 0},
        {"the pictures folder cannot be made", [](SavePictureDialogTest& t) { t.tmp.write("Pictures", "a file"); },
         "Photo", "PICTURE NOT SAVED / The pictures folder cannot be written. The picture is kept in the game.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left a plain file under either name; remove_all takes files
        // and folders alike and accepts a missing path.
        std::filesystem::remove_all(tmp / "data");
        std::filesystem::remove_all(tmp / "Pictures");
        DialogSavePictureManager& d = open();
        // Has to follow open(), which sets the gallery path again and would undo the first case's
        // clear().
        c.setUp(*this);
        run(1.3);  // the message popup of the previous case has gone
        d.SavePicture(DrawList{}, "Tumbleward", c.name);
        if (c.after > 0) {
            run(c.after - 0.1);
            EXPECT_FALSE(popup("PopUpMessage")->activeSelf()) << "not before two seconds";
        }
        // For the delayed case this makes 1.9 + 0.2 = 2.1 seconds, just past the two; the others
        // get 0.2 in all.
        run(0.2);
        EXPECT_TRUE(popup("PopUpMessage")->activeSelf());
        EXPECT_EQ(message(), c.shown);
    }
}

}  // namespace
}  // namespace tw::game::menutest

#pragma once
// Stickers and colours of the ear and dentist games. A sticker tool is only dragged: while held it puts its
// current sticker on every sticker spot (tag "Sticker") it touches; a painting tool paints every tooth (tag
// "Tooth") it touches in its colour. A choice button sets the sticker a tool carries; a tool popup's colour
// entry sets a painting tool's colour. A reskin swaps a whole tree's pictures from one sheet to another.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/level/tool_behaviour.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Image;
}

namespace tw::game {

class StickerTool : public ToolBehaviour {
    TW_COMPONENT(StickerTool)
public:
    bool isStickerTool = true;
    Color toothColor{1, 1, 1, 1};
    Ref<Image> stickerImageHolder;

    static void describe(TypeBuilder<StickerTool>& t);
    GameId game() const { return gameOf(*this); }
    Kind toolKind() const override { return Kind::Sticker; }

    // What a tool popup's entries call: the "Sticker" kind gives the tool a picture, the "Color" kind a paint.
    void setSticker(const SpriteName& sprite);
    void setColor(Color c) { toothColor = c; }

    void start() override;
    void onTriggerEnter(BoxCollider& other) override;
};

class ColorStickerSelector : public Behaviour {
    TW_COMPONENT(ColorStickerSelector)
public:
    bool isSticker = true;
    Color toothColor{1, 1, 1, 1};
    SpriteName stickerSprite;
    Ref<StickerTool> tool;

    static void describe(TypeBuilder<ColorStickerSelector>& t);
    GameId game() const { return gameOf(*this); }
    void SetStickerOrColor();
};

// A reskin: on creation every picture of the tree below it that is the i-th sprite of sheet testisOriginal
// becomes the i-th of sheet testisNova. A sheet is a sprite folder ("dentist/minigames/bib" holds
// "dentist/minigames/bib/..."), its pictures in name order, so both sheets must name theirs alike.
class TestisZaMenjanjeSprajtova : public Behaviour {
    TW_COMPONENT(TestisZaMenjanjeSprajtova)
public:
    std::string testisOriginal;
    std::string testisNova;
    std::vector<SpriteName> sprajtoviOriginal;
    std::vector<SpriteName> sprajtoviNova;

    static void describe(TypeBuilder<TestisZaMenjanjeSprajtova>& t);
    GameId game() const { return gameOf(*this); }
    void SetujSprajt(Node* node);
    void awake() override;

private:
    std::vector<SpriteName> sheet(const std::string& name) const;
};

}  // namespace tw::game

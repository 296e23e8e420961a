#include "game/level/sticker_tool.h"

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"

namespace tw::game {

void StickerTool::describe(TypeBuilder<StickerTool>& t) {
    t.field("isStickerTool", &StickerTool::isStickerTool)
        .field("toothColor", &StickerTool::toothColor)
        .field("stickerImageHolder", &StickerTool::stickerImageHolder);
}
TW_REGISTER_GAME_CLASS_IN(StickerTool, "StickerTool", GameId::Dentist, GameId::Ear)

void StickerTool::start() {
    // A painting tool starts white whatever it was authored with; a popup's colour entry gives it another.
    if (!isStickerTool) toothColor = Color{1, 1, 1, 1};
    // The tool is only dragged: a hold-over behaviour beside it would treat targets of its own.
    if (HoldItemOverItem* hold = get<HoldItemOverItem>()) world().destroy(hold);
    // The level manager lays out hold-over and taping tools only: a sticker tool's home is where the scene
    // put it, or it would glide to the origin after its first drag.
    if (ItemDragScript* drag = get<ItemDragScript>()) drag->ItemDragAwake();
}

void StickerTool::setSticker(const SpriteName& sprite) {
    if (Image* holder = stickerImageHolder.get()) holder->sprite = sprite;
    else log::warn("StickerTool '", node().path(), "' has no stickerImageHolder; the sticker is not shown");
}

void StickerTool::onTriggerEnter(BoxCollider& other) {
    // A tool gliding home after the finger let go touches what it passes; that changes nothing.
    ItemDragScript* drag = get<ItemDragScript>();
    if (!drag || !drag->isHoldingItem) return;
    Node& n = other.node();
    Image* picture = n.get<Image>();
    if (!picture) return;
    if (isStickerTool) {
        if (!n.hasTag("Sticker")) return;
        Image* holder = stickerImageHolder.get();
        picture->sprite = holder ? holder->sprite : SpriteName{};  // a tool with no sticker leaves an empty one
    } else if (n.hasTag("Tooth")) {
        picture->color = toothColor;
    }
}

// ---- ColorStickerSelector ---------------------------------------------------------------------------------

void ColorStickerSelector::describe(TypeBuilder<ColorStickerSelector>& t) {
    using C = ColorStickerSelector;
    t.field("isSticker", &C::isSticker)
        .field("toothColor", &C::toothColor)
        .field("stickerSprite", &C::stickerSprite)
        .field("tool", &C::tool)
        .op("SetStickerOrColor", &C::SetStickerOrColor);
}
TW_REGISTER_GAME_CLASS_IN(ColorStickerSelector, "ColorStickerSelector", GameId::Dentist, GameId::Ear)

void ColorStickerSelector::SetStickerOrColor() {
    // A colour choice here does nothing: the painting tool takes its colour from its popup's entries.
    if (!isSticker || stickerSprite.empty()) return;
    if (StickerTool* t = tool.get()) t->setSticker(stickerSprite);
    else log::warn("ColorStickerSelector '", node().path(), "' has no sticker tool to give its sticker to");
}

// ---- TestisZaMenjanjeSprajtova ----------------------------------------------------------------------------

void TestisZaMenjanjeSprajtova::describe(TypeBuilder<TestisZaMenjanjeSprajtova>& t) {
    using R = TestisZaMenjanjeSprajtova;
    t.field("testisOriginal", &R::testisOriginal)
        .field("testisNova", &R::testisNova)
        .field("sprajtoviOriginal", &R::sprajtoviOriginal)
        .field("sprajtoviNova", &R::sprajtoviNova)
        .op("SetujSprajt", &R::SetujSprajt);
}
TW_REGISTER_GAME_CLASS_IN(TestisZaMenjanjeSprajtova, "TestisZaMenjanjeSprajtova", GameId::Dentist, GameId::Ear)

std::vector<SpriteName> TestisZaMenjanjeSprajtova::sheet(const std::string& name) const {
    std::vector<SpriteName> out;
    AssetLibrary* lib = world().assets();
    if (!lib || name.empty()) return out;
    const std::string prefix = name + "/";
    for (const std::string& s : lib->list(AssetKind::Sprite))
        if (s.starts_with(prefix) && s.find('/', prefix.size()) == std::string::npos) out.push_back(SpriteName{s});
    if (out.empty()) log::warn("Reskin '", node().path(), "': sprite sheet '", name, "' has no pictures");
    return out;
}

void TestisZaMenjanjeSprajtova::awake() {
    sprajtoviOriginal = sheet(testisOriginal);
    sprajtoviNova = sheet(testisNova);
    if (sprajtoviOriginal.size() != sprajtoviNova.size())
        log::warn("Reskin '", node().path(), "': sheet '", testisOriginal, "' has ", sprajtoviOriginal.size(),
                  " pictures and '", testisNova, "' ", sprajtoviNova.size(), "; only those of both are swapped");
    SetujSprajt(&node());
}

void TestisZaMenjanjeSprajtova::SetujSprajt(Node* n) {
    if (!n) return;
    if (Image* img = n->get<Image>()) {
        for (size_t i = 0; i < sprajtoviOriginal.size(); ++i) {
            if (img->sprite != sprajtoviOriginal[i]) continue;
            if (i < sprajtoviNova.size()) img->sprite = sprajtoviNova[i];
            break;
        }
    }
    for (size_t i = 0; Node* c = n->child(i); ++i) SetujSprajt(c);
}

}  // namespace tw::game

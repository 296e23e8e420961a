#pragma once
// What the level manager and the drag behaviour need from any tool behaviour of the treatment scene: the
// hold-over tool now, the taping tool, potions, bone parts, stickers and side tools later. Each kind derives
// from ToolBehaviour and answers for itself, so neither caller has to know every kind by name.
#include "engine/core/component.h"
#include <vector>

#include "engine/core/handle.h"

namespace tw::game {

class ToolBehaviour : public Behaviour {
public:
    enum class Kind { HoldOver, Taping, Potion, BonePart, Sticker, Side };
    virtual Kind toolKind() const = 0;

    // Set-up when the level manager lays the tool out (hold-over and taping tools).
    virtual void SetItemAwake() {}
    // True once every target of the tool is done; a tool without targets is done from the start.
    virtual bool CheckIfAllItemsAreFinished() const { return false; }
    // A finished tool that still offers something (a picker that re-opens on its spots) can be picked up again.
    virtual bool usableWhenFinished() const { return false; }
    // The tool's done mark on the shelf (hold-over and taping tools); the level manager assigns and places it.
    virtual NodeRef* finishedMark() { return nullptr; }
    // The candidate targets, destroyed with the tool when the patient does not need it.
    virtual std::vector<NodeRef>* candidateTargets() { return nullptr; }
    // The targets this run drew at set-up; none before it, or for a kind that draws none.
    virtual const std::vector<NodeRef>* drawnTargets() const { return nullptr; }
    // Whether what the tool left on its targets stays on the patient once its phase is left behind: a plaster
    // stays until the dressing covers it; a hold-over tool's faded spot or stitched wound is put away.
    virtual bool treatedTargetsStay() const { return toolKind() == Kind::Taping; }
    // Graphics shown away from the shelf and at rest; swapped back when the tool is home again.
    virtual bool swapsGraphics() const { return false; }
    virtual Node* activeGraphics() const { return nullptr; }
    virtual Node* inactiveGraphics() const { return nullptr; }

    // A hold-over or taping tool: a tool the level manager lays out and counts.
    bool laidOut() const { return toolKind() == Kind::HoldOver || toolKind() == Kind::Taping; }
};

}  // namespace tw::game

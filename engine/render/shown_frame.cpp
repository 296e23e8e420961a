/*
 * Compares a draw list with a deep copy of an earlier one, and makes that copy. same() goes field
 * by field and stops at the first difference. keep() copies the list, then turns its text pointers
 * to strings the frame owns, so the copy does not depend on the labels it came from.
 */
#include "engine/render/shown_frame.h"

namespace tw {
namespace {

// Texts are compared here by presence alone; same() compares their contents. Clip bounds count
// only with clipping on.
bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.asset == b.asset && a.center == b.center && a.size == b.size &&
           a.rotation == b.rotation && a.flipX == b.flipX && a.flipY == b.flipY && a.color == b.color &&
           a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1 && a.firstVertex == b.firstVertex &&
           a.vertexCount == b.vertexCount && a.fontPixels == b.fontPixels && a.align == b.align && a.wrap == b.wrap &&
           (a.text != nullptr) == (b.text != nullptr) && a.clip == b.clip &&
           (!a.clip || (a.clipMin == b.clipMin && a.clipMax == b.clipMax));
}

bool sameVertex(const DrawVertex& a, const DrawVertex& b) {
    return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

}  // namespace

bool ShownFrame::same(const DrawList& list) const {
    if (!valid_ || !(list.clear == list_.clear) || list.commands.size() != list_.commands.size() ||
        list.vertices.size() != list_.vertices.size())
        return false;
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand &c = list.commands[i], &k = list_.commands[i];
        // sameCommand() goes first: once it passes, k.text is set whenever c.text is.
        if (!sameCommand(c, k) || (c.text && *c.text != *k.text)) return false;
    }
    for (size_t i = 0; i < list.vertices.size(); ++i)
        if (!sameVertex(list.vertices[i], list_.vertices[i])) return false;
    return true;
}

void ShownFrame::keep(const DrawList& list) {
    list_.clear = list.clear;
    list_.commands.assign(list.commands.begin(), list.commands.end());
    list_.vertices.assign(list.vertices.begin(), list.vertices.end());
    size_t texts = 0;
    for (const DrawCommand& c : list_.commands) texts += c.text != nullptr;
    if (texts_.size() < texts) texts_.resize(texts);  // grows only, so kept strings keep their storage
    size_t i = 0;
    // The copied commands still point at the source's strings until this loop. Growing texts_
    // afterwards would move the strings and leave these pointers dangling.
    for (DrawCommand& c : list_.commands) {
        if (!c.text) continue;
        texts_[i].assign(*c.text);
        c.text = &texts_[i++];
    }
    valid_ = true;
}

}  // namespace tw

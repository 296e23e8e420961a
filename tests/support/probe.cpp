/*
 * Binds Probe's fields and ops to the names used to look them up, and filters the hook logs it
 * writes.
 */
#include "support/probe.h"

#include "engine/core/reflect_builder.h"

namespace twtest {

void Probe::describe(tw::TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label)
        .field("number", &Probe::number)
        .field("target", &Probe::target)
        .field("size", &Probe::looks, &Probe::Looks::size)
        .field("mark", &Probe::looks, &Probe::Looks::mark)
        .op("Poke", &Probe::Poke)
        .op("PokeWith", &Probe::PokeWith)
        .op("Show", &Probe::Show);
}

// Matches the end of an entry because note() puts the label first: "update" keeps both "a:update"
// and "b:update". The length test keeps the subtraction from wrapping.
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& l : log)
        if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(l);
    return out;
}

}  // namespace twtest
TW_REGISTER_AS(twtest::Probe, "Probe")

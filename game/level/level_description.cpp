/*
 * Turns the text of a level file into one patient's LevelDescription, or into nullopt when the
 * text breaks a rule. The text comes from the caller or from the packaged assets; either way a
 * Reader checks that the XML has a single root, finds the level by its id and reads its
 * comma-separated lists. The first error ends the reading: it is logged, appended to the caller's
 * list if there is one, and nullopt travels back up. A patient without a level is no error and
 * gets an unmatched, empty description with a warning.
 */
#include "game/level/level_description.h"

#include <climits>
#include <cstdint>
#include <pugixml.hpp>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "game/variants/variant_table.h"

namespace tw::game {
namespace {

// Compares plain characters, so the result does not depend on the locale or on the sign of char.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// What the log lines call the file: its resource name, or the game for games that have none.
std::string fileLabel(GameId game) {
    std::string_view name = variant(game).levelDescription;
    return std::string(name.empty() ? contextName(game) : name);
}

// Holds the state of one reading: the label and level that prefix its messages, and the caller's
// error list, which it borrows and which may be null.
class Reader {
public:
    Reader(GameId game, std::vector<std::string>* errors) : label_(fileLabel(game)), errors_(errors) {}

    // Reports without stopping anything; the calling method must itself return false or nullopt
    // afterwards.
    void fail(const std::string& problem) {
        std::string line = label_ + ": " + problem;
        log::error(line);
        if (errors_) errors_->push_back(std::move(line));
    }
    // Warnings go to the log alone, so a caller that counts entries in its error list does not see
    // them.
    void warn(const std::string& problem) { log::warn(label_ + ": " + problem); }

    std::optional<LevelDescription> read(std::string_view text, int patientIndex);

private:
    bool wellFormed(const pugi::xml_document& doc, const pugi::xml_parse_result& parsed);
    std::optional<LevelDescription> readLevel(const pugi::xml_node& level);
    // The element's whole text, child elements' text included; nullopt when the element is absent.
    std::optional<std::string> childText(const pugi::xml_node& level, const char* name);
    bool readInts(const std::vector<std::string>& entries, size_t count, const char* name, std::vector<int>& out);

    std::string label_;
    std::string where_;  // "level \"2\": " once the patient's level is found
    std::vector<std::string>* errors_;
};

// Yields at least one part and keeps empty ones: "" gives one empty entry, "1,,2" gives three and
// "1," gives two. An empty entry that is later read as a number is refused there, so a stray comma
// does not shift the list unnoticed.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

std::string shownEntry(std::string_view text) {
    constexpr size_t kShown = 40;  // a runaway entry should not flood the log
    std::string out = "\"";
    out += text.substr(0, kShown);
    if (text.size() > kShown) out += "...";
    return out + "\"";
}

bool Reader::wellFormed(const pugi::xml_document& doc, const pugi::xml_parse_result& parsed) {
    if (!parsed) {
        fail(log::cat("not well-formed XML at offset ", parsed.offset, ": ", parsed.description()));
        return false;
    }
    // A fragment may hold any number of root elements and text beside them; a document holds one root.
    int roots = 0;
    // Comments and blank text between nodes are dropped by the default parse options, so line
    // breaks around the root do not count as stray text.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element) {
            ++roots;
        } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            fail("not well-formed XML: text outside the root element");
            return false;
        }
    }
    // Fragment parsing accepts a text with no element at all, so an empty file is caught here with
    // 0 roots.
    if (roots != 1) {
        fail(log::cat("not well-formed XML: ", roots, " root elements"));
        return false;
    }
    return true;
}

// An element that is present but empty gives an empty string, not nullopt; it is left to the
// number parsing to refuse it.
std::optional<std::string> Reader::childText(const pugi::xml_node& level, const char* name) {
    pugi::xml_node element = level.child(name);
    if (!element) {
        fail(where_ + "\"" + name + "\" is missing");
        return std::nullopt;
    }
    // Walked without recursion: a hand-edited file may nest deeply.
    std::string text;
    pugi::xml_node n = element.first_child();
    // Goes down first, then to the next sibling, climbing when a branch ends. Stopping at the
    // element keeps the walk out of its siblings. An element holding 1, a child holding ",2" and
    // then ",3" gives "1,2,3".
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != element && !n.next_sibling()) n = n.parent();
        if (!n || n == element) break;
        n = n.next_sibling();
    }
    return text;
}

// Entries are matched to "itemsList" by position, so a short list is refused, while entries beyond
// count are ignored without being parsed. Values are appended, so out is expected to be empty.
bool Reader::readInts(const std::vector<std::string>& entries, size_t count, const char* name, std::vector<int>& out) {
    if (entries.size() < count) {
        fail(log::cat(where_, "\"", name, "\" has ", entries.size(), " entries, \"itemsList\" has ", count));
        return false;
    }
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::optional<int> v = parseLevelInt(entries[i]);
        if (!v) {
            fail(log::cat(where_, "\"", name, "\" entry ", i, " ", shownEntry(entries[i]), " is not an integer"));
            return false;
        }
        out.push_back(*v);
    }
    return true;
}

std::optional<LevelDescription> Reader::readLevel(const pugi::xml_node& level) {
    // The first missing element stops the reading, as any other problem does.
    std::optional<std::string> phases, perPhase, items, dependOn, needBefore;
    if (!(phases = childText(level, "numberOfPhases")) || !(perPhase = childText(level, "itemsPerPhase")) ||
        !(items = childText(level, "itemsList")) || !(dependOn = childText(level, "itemDependsOnThisItemList")) ||
        !(needBefore = childText(level, "itemThatNeedsToBeDoneBeforeThisOne")))
        return std::nullopt;

    LevelDescription d;
    d.matched = true;
    std::optional<int> n = parseLevelInt(*phases);
    if (!n) {
        fail(where_ + "\"numberOfPhases\" " + shownEntry(*phases) + " is not an integer");
        return std::nullopt;
    }
    d.phaseCodes = splitAtCommas(*perPhase);
    // The layout reads one code per phase; a count the codes cannot serve would index past them.
    if (*n < 0 || static_cast<size_t>(*n) > d.phaseCodes.size()) {
        fail(log::cat(where_, "\"numberOfPhases\" is ", *n, " but \"itemsPerPhase\" has ", d.phaseCodes.size(),
                      " entries"));
        return std::nullopt;
    }
    d.numberOfPhases = *n;
    // Just the counted codes have to be integers. With 2 phases and "3,2,x" the quests become 3
    // and 2, while all three codes stay in phaseCodes as text.
    for (int p = 0; p < d.numberOfPhases; ++p) {
        std::optional<int> quests = parseLevelInt(d.phaseCodes[p]);
        if (!quests) {
            fail(log::cat(where_, "\"itemsPerPhase\" entry ", p, " ", shownEntry(d.phaseCodes[p]),
                          " is not an integer"));
            return std::nullopt;
        }
        d.phaseQuests.push_back(*quests);
    }

    std::vector<std::string> itemEntries = splitAtCommas(*items);
    // The length of "itemsList" sets the number of tools, and the two lists below need at least as
    // many entries. An empty "itemsList" is one empty entry and fails as a non-integer.
    size_t count = itemEntries.size();
    if (!readInts(itemEntries, count, "itemsList", d.thisCharacterItemsIndices)) return std::nullopt;
    if (!readInts(splitAtCommas(*dependOn), count, "itemDependsOnThisItemList", d.itemDependOnThisItemIndices))
        return std::nullopt;
    if (!readInts(splitAtCommas(*needBefore), count, "itemThatNeedsToBeDoneBeforeThisOne",
                  d.itemNeedToBeDoneBeforeIndices))
        return std::nullopt;
    return d;
}

std::optional<LevelDescription> Reader::read(std::string_view text, int patientIndex) {
    pugi::xml_document doc;
    // Read as a fragment so that stray text beside the root is kept and can be refused below.
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment);
    if (!wellFormed(doc, parsed)) return std::nullopt;

    // Widened before adding 1, so the largest int does not overflow. Index 0 looks for "1".
    const std::string id = std::to_string(static_cast<long long>(patientIndex) + 1);
    for (const pugi::xpath_node& found : doc.select_nodes("/xml/level")) {
        pugi::xml_node level = found.node();
        pugi::xml_attribute attr = level.attribute("id");
        if (!attr) {
            warn("a level without \"id\" is skipped");
            continue;
        }
        if (id != attr.value()) continue;  // exact text: " 1" and "01" are not level 1
        where_ = "level \"" + id + "\": ";
        // The first level with this id decides: if it cannot be read, no later one with the same
        // id is tried.
        return readLevel(level);
    }
    warn("no level \"" + id + "\": the patient gets no tools");
    return LevelDescription{};
}

}  // namespace

std::optional<int> parseLevelInt(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    bool negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    // Refuses empty or blank text and a lone sign.
    if (b == e) return std::nullopt;
    // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
    // The value is widened before it is negated because the result does not fit in an int.
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    int64_t value = 0;
    for (size_t i = b; i < e; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, which keeps value small enough that the next multiplication by
        // 10 cannot overflow 64 bits, however long the text is.
        if (value > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<LevelDescription> readLevelDescription(std::string_view text, int patientIndex, GameId game,
                                                     std::vector<std::string>* errors) {
    return Reader(game, errors).read(text, patientIndex);
}

std::optional<LevelDescription> loadLevelDescription(const AssetLibrary& assets, int patientIndex, GameId game,
                                                     std::vector<std::string>* errors) {
    Reader reader(game, errors);
    std::string_view name = variant(game).levelDescription;
    // Tested before the assets are asked, so a game without a level file gets its own message and
    // not the one about packaging.
    if (name.empty()) {
        reader.fail("this game has no level file");
        return std::nullopt;
    }
    std::optional<std::string> text = assets.text(name);
    if (!text) {
        reader.fail("the level file is not packaged (text/" + std::string(name) + ".xml)");
        return std::nullopt;
    }
    return reader.read(*text, patientIndex);
}

}  // namespace tw::game

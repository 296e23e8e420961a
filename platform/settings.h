#pragma once
// The settings file: where the servers are and which store flavour the build is for. The built-in defaults name
// no server, so a run without a settings file plays fully offline and the publishing layer stays quiet.
#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

class Settings {
public:
    std::string applicationId = "com.tumbleward.kids";
    std::string storeFlavour = "bazaar";  // "bazaar", "myket" or "market": the store app that opens store pages
    std::string houseAdsServer;           // base address of the house-ads server, "http://host[:port]"; "" = none
    std::string adServiceHost;            // cross-promotion ad service host name; "" = none
    std::string adImageHost;              // that service's image store host name
    std::string adListHost;               // the list server named in the ad-list route
    std::string partnerMarker;            // marker text the cross-promotion answers are checked for
    double httpTimeout = 10;              // seconds for one request
    std::string logLevel = "info";        // lowest level printed: "debug", "info", "warning" or "error"
    bool grownUpGate = true;              // links out and reminders wait for a grown-up's answer; false skips it

    // Reads the JSON object in `text` over the defaults. A malformed document is logged and gives the defaults;
    // an unknown key or a value of the wrong kind or out of range is logged and ignored, the other keys are
    // read. Values are never logged.
    static Settings parse(std::string_view text, const std::string& fileName);
    // The same from a file of at most 1 MiB; a missing, unreadable or larger file is logged and gives the
    // defaults.
    static Settings load(const std::filesystem::path& file);
    // The store-page link for an application id in this build's store flavour.
    std::string storePageUrl(const std::string& appId) const;

private:
    // parse() into s; false (logged) when the text is not a JSON object at all.
    static bool parseInto(Settings& s, std::string_view text, const std::string& fileName);
};

}  // namespace tw

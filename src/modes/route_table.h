#pragma once
// The serial hub's routing table as the Serial Hub dialog shows it: rows grouped by
// source, each row one route in one direction ("-->") or both ("<->"); loaded from the
// device's "route" replies, edited a group at a time, and written back as the exact
// command lines of Apply.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

struct Route {
    std::string source;
    std::string destination;
    bool operator==(const Route&) const = default;
};

// The routes of a reply to "route\r\n": every line before the first one that holds "+OK",
// written "source > destination" with blanks around the addresses ignored. A line without
// ">" or with an empty side is not a route and is skipped.
std::vector<Route> ParseRoutes(std::string_view reply);

// Whether a "route" reply is whole: it holds its "+OK" line. A table loaded from anything
// less must not be applied, since Apply clears the device's table first.
bool IsCompleteRouteReply(std::string_view reply);

struct RouteRow {
    std::string from;  // the source on a group's first row; empty on its further rows
    bool both = false;
    std::string to;
    bool operator==(const RouteRow&) const = default;
};

// One group as the Route Setting dialog edits it.
struct RouteGroup {
    std::string source;
    std::vector<std::pair<std::string, bool>> destinations;  // address, both directions
};

class RouteTable {
public:
    // The most destinations a group can have in the Route Setting dialog.
    static constexpr std::size_t kMostDestinations = 14;

    const std::vector<RouteRow>& Rows() const { return rows_; }
    bool IsHead(std::size_t row) const { return row < rows_.size() && !rows_[row].from.empty(); }

    // Builds the rows from the routes: a route whose source has a group joins the end of
    // that group, a route whose reverse came earlier turns that route's row into "<->",
    // any other route starts a group.
    void Load(const std::vector<Route>& routes);
    void Clear() { rows_.clear(); }

    // The group whose head is row; nothing for a further row, a row that is not there, or
    // a group with more destinations than the dialog holds.
    std::optional<RouteGroup> GroupAt(std::size_t row) const;
    // Appends a group at the end (no row when it has no destination).
    void AppendGroup(const RouteGroup& group);
    // Removes the group whose head is row and appends the new one at the end.
    void ReplaceGroup(std::size_t head, const RouteGroup& group);
    // Deletes one row; a deleted head passes its source to the group's next row.
    void DeleteRow(std::size_t row);

    // The lines Apply sends, in order: "route ptp", "route manual", then one "route add"
    // per group and one per "<->" row whose destination heads no group.
    std::vector<std::string> ApplyCommands() const;

private:
    std::size_t GroupEnd(std::size_t head) const;
    const std::string& SourceOf(std::size_t row) const;

    std::vector<RouteRow> rows_;
};

}  // namespace quarn

/*
 * Parses the device's route list into source and destination pairs and folds them into rows_. A
 * head row holds a source, and the rows after it with an empty from continue its group. Load pairs
 * each route with its reverse and marks the earlier row as both ways. GroupAt, ReplaceGroup and
 * DeleteRow edit whole groups or single rows, and ApplyCommands turns the rows back into "route"
 * lines.
 */
#include "modes/route_table.h"

#include "net/reply.h"

namespace quarn {

namespace {

// Only spaces are trimmed.
std::string Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

std::vector<Route> ParseRoutes(std::string_view reply)
{
    std::vector<Route> routes;
    WalkLines(reply, [&routes](std::string_view line) {
        // Returning false at a "+OK" line ends the walk, and a line without ">" is skipped. For
        // example, " 00:11 > 22:33 " gives "00:11" and "22:33"; a side that trims to nothing drops
        // the line.
        if (line.find("+OK") != std::string_view::npos) return false;
        const std::size_t arrow = line.find('>');
        if (arrow == std::string_view::npos) return true;
        Route route{Trimmed(line.substr(0, arrow)), Trimmed(line.substr(arrow + 1))};
        if (!route.source.empty() && !route.destination.empty()) routes.push_back(std::move(route));
        return true;
    });
    return routes;
}

bool IsCompleteRouteReply(std::string_view reply)
{
    bool complete = false;
    WalkLines(reply, [&complete](std::string_view line) {
        // The reply is complete only when some line holds "+OK"; an empty reply, or one cut off
        // before that line, gives false.
        complete = line.find("+OK") != std::string_view::npos;
        return !complete;
    });
    return complete;
}

void RouteTable::Load(const std::vector<Route>& routes)
{
    rows_.clear();
    // What the walk has seen, one entry per route; the source of a route that closed a
    // pair is blanked so that it does not count as a seen source.
    std::vector<Route> seen;
    std::vector<std::size_t> rowOfRoute;  // the row each seen route made, or npos
    constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
    // For example, with A>B, A>C, B>A, D>E: A>B makes head row 0; A>C has a seen source and goes
    // in at GroupEnd(0) = 1 with an empty from; B>A is the reverse of A>B, so row 0 becomes both;
    // D>E makes head row 2.
    for (const Route& route : routes) {
        std::size_t reverse = kNoRow;
        bool sourceSeen = false;
        for (std::size_t j = 0; j < seen.size(); ++j) {
            if (seen[j].source == route.source) sourceSeen = true;
            if (reverse == kNoRow && seen[j].destination == route.source && seen[j].source == route.destination) reverse = j;
        }
        if (reverse != kNoRow) {  // a blanked route never matches, so the reverse has its row
            rows_[rowOfRoute[reverse]].both = true;
            seen.push_back({"", route.destination});
            rowOfRoute.push_back(kNoRow);
            continue;
        }
        // A seen source: the end of its own group, also when other groups came since.
        std::size_t at = rows_.size();
        bool further = false;
        for (std::size_t head = 0; sourceSeen && head < rows_.size(); ++head) {
            if (rows_[head].from != route.source) continue;
            at = GroupEnd(head);
            further = true;
        }
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at),
                     RouteRow{further ? "" : route.source, false, route.destination});
        // Rows at or after the insert point moved down by one, so the recorded rows are shifted to
        // keep pointing at their routes.
        for (std::size_t& row : rowOfRoute) {
            if (row != kNoRow && row >= at) ++row;
        }
        seen.push_back(route);
        rowOfRoute.push_back(at);
    }
}

std::size_t RouteTable::GroupEnd(std::size_t head) const
{
    std::size_t end = head + 1;
    while (end < rows_.size() && rows_[end].from.empty()) ++end;
    return end;
}

const std::string& RouteTable::SourceOf(std::size_t row) const
{
    while (row > 0 && rows_[row].from.empty()) --row;
    return rows_[row].from;
}

std::optional<RouteGroup> RouteTable::GroupAt(std::size_t row) const
{
    if (!IsHead(row)) return std::nullopt;
    RouteGroup group{rows_[row].from, {}};
    for (std::size_t i = row; i < GroupEnd(row); ++i) {
        // A continuation row with an empty destination ends the group early.
        if (i > row && rows_[i].to.empty()) break;
        group.destinations.emplace_back(rows_[i].to, rows_[i].both);
    }
    // A group of more than kMostDestinations is refused, since the Route Setting dialog has only
    // that many rows.
    if (group.destinations.size() > kMostDestinations) return std::nullopt;
    return group;
}

void RouteTable::AppendGroup(const RouteGroup& group)
{
    for (std::size_t i = 0; i < group.destinations.size(); ++i) {
        rows_.push_back(RouteRow{i == 0 ? group.source : "", group.destinations[i].second, group.destinations[i].first});
    }
}

void RouteTable::ReplaceGroup(std::size_t head, const RouteGroup& group)
{
    if (!IsHead(head)) return;
    // The group is erased and appended again, so a replaced group moves to the end of the table.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(head), rows_.begin() + static_cast<std::ptrdiff_t>(GroupEnd(head)));
    AppendGroup(group);
}

void RouteTable::DeleteRow(std::size_t row)
{
    if (row >= rows_.size()) return;
    // Deleting a head passes its source down to the next row when that row continues the group, so
    // the rest of the group keeps a head.
    if (IsHead(row) && row + 1 < rows_.size() && rows_[row + 1].from.empty()) rows_[row + 1].from = rows_[row].from;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

std::vector<std::string> RouteTable::ApplyCommands() const
{
    // Load's example rows give "route add A B C" and "route add D E", then "route add B A" for the
    // both-ways row whose destination B heads no group.
    std::vector<std::string> lines = {"route ptp\r\n", "route manual\r\n"};
    for (std::size_t head = 0; head < rows_.size(); ++head) {
        if (!IsHead(head)) continue;
        std::string line = "route add " + rows_[head].from + " " + rows_[head].to;
        for (std::size_t i = head + 1; i < GroupEnd(head) && !rows_[i].to.empty(); ++i) line += " " + rows_[i].to;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            // Rows marked both that point at this head's source add their own source, the reverse
            // direction, to the head's line.
            if (rows_[i].both && rows_[i].to == rows_[head].from) line += " " + SourceOf(i);
        }
        lines.push_back(line + "\r\n");
    }
    const auto headsAGroup = [this](const std::string& address) {
        for (const RouteRow& row : rows_) {
            if (row.from == address) return true;
        }
        return false;
    };
    for (const RouteRow& row : rows_) {
        // A both-ways destination that heads no group gets a line of its own, listing the sources
        // that point at it both ways.
        if (!row.both || headsAGroup(row.to)) continue;
        std::string line = "route add " + row.to;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].both && rows_[i].to == row.to) line += " " + SourceOf(i);
        }
        lines.push_back(line + "\r\n");
    }
    return lines;
}

}  // namespace quarn

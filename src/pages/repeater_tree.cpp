/*
 * Turns a "repeater" reply into a RepeaterTree whose nodes link to each other by index into
 * tree.nodes, indices that stay valid as the vector grows. BuildRepeaterTree walks the report
 * lines, splits each one with RepeaterLineFields, and asks NodeRegistry for the parent by name.
 * The registry makes a missing parent into a new root, and the builder registers each repeater so
 * that later lines can hang below it.
 */
#include "pages/repeater_tree.h"

#include "net/reply.h"

#include <utility>

namespace quarn {

namespace {

constexpr std::size_t kFirstField = 2;
constexpr std::size_t kRepeaterFields = 4;
constexpr std::size_t kDeviceFields = 3;

// The nodes that later lines may hang below, by name, in the order they were made.
class NodeRegistry {
public:
    // Holds a reference to the tree, which must outlive the registry.
    explicit NodeRegistry(RepeaterTree& tree) : tree_(tree) {}

    // The first node registered under name; a new top-level node when there is none.
    std::size_t Parent(const std::string& name)
    {
        // Linear search in registration order, so when a name is registered twice, later lines
        // always find the first node.
        for (const auto& [registered, node] : entries_) {
            if (registered == name) return node;
        }
        // An unknown parent becomes a top-level node and is registered at once, so later lines
        // naming it reach the same node.
        const std::size_t node = Add({name, kRepeaterNodeImage, false, {}});
        tree_.roots.push_back(node);
        Register(name, node);
        return node;
    }

    std::size_t Add(RepeaterTreeNode node)
    {
        tree_.nodes.push_back(std::move(node));
        return tree_.nodes.size() - 1;
    }

    void Register(const std::string& name, std::size_t node) { entries_.emplace_back(name, node); }

private:
    RepeaterTree& tree_;
    std::vector<std::pair<std::string, std::size_t>> entries_;
};

std::string ItemText(const std::string& name, const std::string& detail) { return name + " ( " + detail + " )"; }

}  // namespace

std::vector<std::string> RepeaterLineFields(std::string_view line, std::size_t count)
{
    std::vector<std::string> fields(count);
    std::size_t start = kFirstField;
    // Searching from two past the last bar means every field but the last is at least one
    // character: in "R A||B" the bar at index 4 is passed over, and field 1 becomes "|B".
    std::size_t searchFrom = kFirstField;
    // The loop stops once start reaches the line end, so for a short line the remaining fields
    // stay empty; a line of length 2 or less yields only empty fields.
    for (std::size_t i = 0; i < count && start < line.size(); ++i) {
        // The last field takes the rest of the line, bars included.
        const std::size_t bar = i + 1 == count ? std::string_view::npos : line.find('|', searchFrom);
        if (bar == std::string_view::npos) {
            fields[i] = line.substr(start);
            break;
        }
        fields[i] = line.substr(start, bar - start);
        start = bar + 1;
        searchFrom = bar + 2;
    }
    return fields;
}

RepeaterTree BuildRepeaterTree(std::string_view reply)
{
    RepeaterTree tree;
    NodeRegistry registry(tree);
    std::size_t lines = 0;
    WalkReportLines(reply, [&](std::string_view line) {
        // lines counts every line, so dropped ends up as the number of lines minus kMostListRows.
        if (lines++ >= kMostListRows) {
            ++tree.dropped;
            return true;
        }
        // Only an uppercase "R" in the first character marks a repeater line.
        const bool repeater = line.front() == 'R';
        const std::vector<std::string> fields = RepeaterLineFields(line, repeater ? kRepeaterFields : kDeviceFields);
        // The parent is looked up before the new node is registered, so a line naming its own name
        // as parent hangs below a root of that name.
        const std::size_t parent = registry.Parent(fields[0]);
        if (repeater) {
            const std::size_t node = registry.Add({ItemText(fields[1], fields[3]), kRepeaterNodeImage, false, {}});
            auto& children = tree.nodes[parent].children;
            // Repeaters go to the front: lines for R1 and then R2 under one parent show R2 above
            // R1, and both appear above the devices.
            children.insert(children.begin(), node);
            registry.Register(fields[1], node);
        } else {
            const std::size_t node = registry.Add({ItemText(fields[1], fields[2]), kDeviceImage, false, {}});
            tree.nodes[parent].children.push_back(node);
        }
        // Each parent that receives a child is marked for expansion, roots included.
        tree.nodes[parent].expanded = true;
        return true;
    });
    return tree;
}

}  // namespace quarn

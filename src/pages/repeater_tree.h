#pragma once
// The repeater topology that a "repeater" reply describes, as a tree independent of any
// view: nodes the device knows of, the repeaters linked below them, and the devices
// attached to each.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// The images of the tree: nodes and repeaters, attached devices.
enum RepeaterImage { kRepeaterNodeImage = 0, kDeviceImage = 1 };

struct RepeaterTreeNode {
    std::string text;
    int image = kRepeaterNodeImage;
    bool expanded = false;
    std::vector<std::size_t> children;  // indices into RepeaterTree::nodes, in order
};

struct RepeaterTree {
    std::vector<RepeaterTreeNode> nodes;
    std::vector<std::size_t> roots;  // the top-level nodes, in order
    std::size_t dropped = 0;         // lines past kMostListRows, not read
};

// The fields of one line: they start at index 2 and are separated by "|"; the search for
// the "|" that ends a field starts two characters past the one before. A field whose "|"
// is missing runs to the end of the line, and later fields are empty.
std::vector<std::string> RepeaterLineFields(std::string_view line, std::size_t count);

// Builds the tree from the lines of a reply, up to an empty line or one holding "+OK".
// A line beginning with "R" (parent|repeater|-|detail) puts "repeater ( detail )" first
// below its parent and makes it a parent for later lines; any other line
// (parent|device|detail) puts "device ( detail )" last below its parent. A parent is found
// by name among the top-level nodes and repeaters made from this reply (the first of a
// name wins) or else made as a new top-level node. Every parent is expanded.
RepeaterTree BuildRepeaterTree(std::string_view reply);

}  // namespace quarn

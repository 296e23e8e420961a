#pragma once
// While a tool does something the child must not interrupt (a popup, a panel, a timed action, a tool pressed
// onto its spot), it locks every other tool: the drag behaviours of its own row on the shelf, itself included,
// and of the level manager's outer tools are switched off. Unlocking switches them on again and sends each of
// them home, so a tool that was lifted when the lock came glides back to its place.
namespace tw {
class Node;
}

namespace tw::game {

class LevelManager;

void lockTools(Node& tool, LevelManager* level);
void unlockTools(Node& tool, LevelManager* level);

}  // namespace tw::game

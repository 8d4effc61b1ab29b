#pragma once

#include <string>
#include <vector>

// Starts the studio for a plug-in instance: the program the launcher link
// "~/QOV_Studio/bin/QOV Studio" resolves to, with "-plugin<port>", in a session of its own,
// its standard streams on /dev/null and no other descriptor of the host.
namespace StudioLauncher {

enum class Refusal {
    None,
    NoHome, // HOME unset or not absolute
    Unresolved, // the link is missing or dangling
    NotRegular, // a folder, device, ...
    NotOwner, // neither this user's nor root's
    Writable, // group or other may change it
    NotExecutable,
    SpawnFailed,
};

struct Result
{
    Refusal refusal = Refusal::None;
    std::string target; // the resolved program, when resolved
    std::vector<std::string> arguments; // argv as spawned
    int spawnError = 0; // errno of a failed spawn
    int pid = -1;
    bool ok() const { return refusal == Refusal::None; }
};

// "<HOME>/QOV_Studio/bin/QOV Studio"; empty without a usable HOME.
std::string launcherLinkPath();
// Resolves the link and checks what it names; does not start anything.
Result resolveTarget();
// Starts the studio; the call returns at once and does not wait for the program.
Result launch(int port);
// A short English text for the launcher's line, empty for Refusal::None.
std::string refusalText(Refusal refusal);
// What the user is told when `result` started nothing: the reason in this system's words,
// with the paths involved; empty for a started studio.
std::string describe(const Result &result);
// Collects the exit status of every studio this process started that has ended, without
// waiting: no ended studio stays a defunct child of the host. Any thread.
void reapEnded();

} // namespace StudioLauncher

#pragma once

class QDropEvent;
class TrackBaseHeader;

// The singer drop shared by the empty and the sing header. GUI thread only.
namespace TrackSingerDrop {

enum class Target {
    EmptyTrack,
    SingTrack,
};

// Gives the header's track the dropped singer as one undo step that also selects it.
// Returns whether the event was accepted (a singer payload that read and resolved).
bool apply(TrackBaseHeader *header, QDropEvent *event, Target target);

} // namespace TrackSingerDrop

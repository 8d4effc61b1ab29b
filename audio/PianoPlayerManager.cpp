#include "PianoPlayerManager.h"

namespace qov {

PianoPlayerManager *PianoPlayerManager::shared()
{
    static PianoPlayerManager manager;
    return &manager;
}

} // namespace qov

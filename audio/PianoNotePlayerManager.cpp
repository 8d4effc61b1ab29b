#include "PianoNotePlayerManager.h"

#include "FilePath.h"

namespace qov {

bool PianoNotePlayerManager::setupPianoSourcePath(
    const std::string &folder, const std::string &, int, int)
{
    return fileFromPath(folder).isDirectory();
}

bool PianoNotePlayerManager::startNote(int)
{
    return false;
}

bool PianoNotePlayerManager::stopNote(int)
{
    return false;
}

} // namespace qov

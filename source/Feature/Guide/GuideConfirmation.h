#pragma once

#include <QString>

// The confirmed flag every guide keeps: the bool "has_been_confirmed" in the user-defaults
// file named after the guide, in the group of that name with "_ini" appended. Missing reads
// as false. GUI thread only.
namespace GuideConfirmation {

QString configPath(const QString &guide);
bool isConfirmed(const QString &guide);
void setConfirmed(const QString &guide, bool confirmed);

} // namespace GuideConfirmation

#pragma once

#include <QString>

class StandinServer;

namespace qovtest {

// Signs uid in on the stand-in with a profile that needs no completion (region and e-mail
// set): its token record ({"token", "expiration"}, the login plug-in's JSON) in *record.
// Empty on success, else what failed. GUI thread only.
QString signInCompleteAccount(const StandinServer &standin, qint64 uid, QString *record);

// What the guides for new users (the intro after sign-in, the tour offer and the video tip)
// find in the user defaults of the current HOME: all three confirmed, so they stay away, or
// none of their flag files: a user who has seen none; or whatever the home holds already.
enum class Guides { Confirmed, Fresh, Kept };
// Empty on success, else what failed.
QString setGuides(Guides guides);

// As above, and leaves the login where the program keeps it when there is no credential
// store (as under TempHome, which has no session bus): "login_ini" in the data folder of the
// current HOME, owner-only, replacing an earlier one. The next program started in that home
// starts signed in, with the guides as given (confirmed by default: the intro is modal and
// would hold up every test that does not look at it). *record, when given, gets the token
// record.
QString storeLogin(const StandinServer &standin, qint64 uid = 1, QString *record = nullptr,
    Guides guides = Guides::Confirmed);

} // namespace qovtest

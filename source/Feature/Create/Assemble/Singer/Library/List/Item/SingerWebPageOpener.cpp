#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerWebPageOpener.h"

#include "Component/Plugin/User/UserWebPageOpener.h"

namespace SingerWebPageOpener {

bool open(const QString &link, const QString &ticket)
{
    // A link that stays in the browser's history may not sign anybody in: the ticket is good
    // once, the login token would be good for days.
    return UserWebPageOpener::open(link, ticket, "training page");
}

} // namespace SingerWebPageOpener

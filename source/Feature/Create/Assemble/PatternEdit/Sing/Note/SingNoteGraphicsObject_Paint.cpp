#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

void SingNoteGraphicsObject::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{ }

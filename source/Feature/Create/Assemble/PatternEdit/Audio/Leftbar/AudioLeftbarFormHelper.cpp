/*
 * Builds two widget parts with fixed settings for the left bar's forms; the given parent or owner
 * widget takes ownership through Qt's object tree, so callers keep plain pointers and don't delete
 * what they get back.
 */
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/AudioLeftbarFormHelper.h"

#include <QBoxLayout>
#include <QFrame>

QFrame *AudioLeftbarFormHelper::makeSeparatorLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("line"));
    line->setFixedHeight(1);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #343740"));
    return line;
}

QVBoxLayout *AudioLeftbarFormHelper::makeTightColumn(QWidget *owner, const char *name, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    // A negative value must not reach setSpacing() here: skipping the call is what leaves the
    // spacing to the style, while 0 is passed on and packs the items without a gap.
    if (spacing >= 0)
        layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

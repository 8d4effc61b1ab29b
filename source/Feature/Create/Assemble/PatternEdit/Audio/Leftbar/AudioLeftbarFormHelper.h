#pragma once

class QFrame;
class QVBoxLayout;
class QWidget;

// Parts the left bar's forms share. GUI thread only.
class AudioLeftbarFormHelper
{
public:
    // The 1 px #343740 line between the bar's sections, named "line".
    static QFrame *makeSeparatorLine(QWidget *parent);
    // A vertical layout on owner without margins; spacing < 0 keeps the style's.
    static QVBoxLayout *makeTightColumn(QWidget *owner, const char *name, int spacing = -1);
};

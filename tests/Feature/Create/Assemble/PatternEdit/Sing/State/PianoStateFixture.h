#pragma once

#include "../PianoRollFixture.h"

// The piano roll at global tick 1920 (unless patternPos() says otherwise), 9600 ticks long,
// not shown; the project's quantization is restored after each test.
class PianoStateFixture : public PianoRollTestFixture
{
protected:
    bool restoresProjectValues() const override { return true; }

    void select(std::initializer_list<int> indexes)
    {
        for (int index : indexes)
            item(index)->setSelected(true);
    }
};

// Notes at pattern ticks 480–960 ("la", pitch 60, two head consonants of 30 ticks),
// 960–1440 ("-") and 1600–2000 ("li", pitch 64).
class PianoStateNotesFixture : public PianoStateFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec la = SVSTestSupport::span(480, 480);
        la.headConsonants = {30, 30};
        SVSTestSupport::NoteSpec tenuto = SVSTestSupport::span(960, 480);
        tenuto.lyric = QStringLiteral("-");
        SVSTestSupport::NoteSpec li = SVSTestSupport::span(1600, 400);
        li.lyric = QStringLiteral("li");
        li.pitch = 64;
        return {la, tenuto, li};
    }
};

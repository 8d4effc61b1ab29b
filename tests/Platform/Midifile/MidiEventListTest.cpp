/*
 * Links note-ons to note-offs and checks that the pairs hold when a list is copied, assigned,
 * sorted or extended, and when a single event is copied or overwritten. Links are compared by
 * event address, so one that leads into another list is caught. linkNotePairs() has to run before
 * links and durations can be checked.
 */
#include "Platform/Midifile/MidiEventList.h"

#include <gtest/gtest.h>

namespace {

// C4 on at 0, C4 on at 10, C4 off at 20, C4 off at 30 on channel 0.
smf::MidiEventList overlappingNotes()
{
    // Pairs form first in, first out: 0 with 20 and 10 with 30, both 20 ticks long. The last event
    // ends its note through velocity 0.
    smf::MidiEventList list;
    list.append(0, {0x90, 60, 100});
    list.append(10, {0x90, 60, 100});
    list.append(20, {0x80, 60, 0});
    list.append(30, {0x90, 60, 0});
    return list;
}

TEST(MidiEventListTest, copiesLinkTheirOwnEvents)
{
    smf::MidiEventList original = overlappingNotes();
    ASSERT_EQ(original.linkNotePairs(), 2);

    smf::MidiEventList copy = original;
    EXPECT_EQ(copy[0].getLinkedEvent(), &copy[2]);
    EXPECT_EQ(copy[2].getLinkedEvent(), &copy[0]);
    EXPECT_EQ(copy[1].getLinkedEvent(), &copy[3]);
    EXPECT_EQ(copy[1].getTickDuration(), 20);

    // The original is untouched, also after the copy unlinks.
    copy.clearLinks();
    EXPECT_EQ(original[0].getLinkedEvent(), &original[2]);
    EXPECT_EQ(original[1].getLinkedEvent(), &original[3]);

    smf::MidiEventList assigned;
    // Assignment must drop this event, or the count below would be 5.
    assigned.append(5, {0xC0, 1});
    assigned = original;
    ASSERT_EQ(assigned.getEventCount(), 4);
    EXPECT_EQ(assigned[3].getLinkedEvent(), &assigned[1]);
}

TEST(MidiEventListTest, linksSurviveSortingAndAppending)
{
    smf::MidiEventList list;
    list.append(30, {0x80, 60, 0});
    list.append(0, {0x90, 60, 100});
    list.sort();
    ASSERT_EQ(list.linkNotePairs(), 1);
    // Held through 100 appends and a sort: events may change position but not address.
    smf::MidiEvent *on = &list[0];
    for (int i = 0; i < 100; ++i)
        list.append(40 + i, {0xC0, 1});
    // Puts the note-on behind its note-off at 30, so the 5 below is a distance without sign.
    list[0].setTick(35);
    list.sort();
    EXPECT_EQ(&list[1], on);
    EXPECT_EQ(on->getLinkedEvent(), &list[0]);
    EXPECT_EQ(on->getTickDuration(), 5);
}

TEST(MidiEventListTest, relinkingDropsEarlierPairs)
{
    smf::MidiEventList list = overlappingNotes();
    list.linkNotePairs();
    list[2].setBytes({0xC0, 1}); // the first note-off is gone
    // Event 0 now takes the note-off at 30, which leaves event 1 without a partner.
    EXPECT_EQ(list.linkNotePairs(), 1);
    EXPECT_EQ(list[0].getLinkedEvent(), &list[3]);
    EXPECT_EQ(list[1].getLinkedEvent(), nullptr);
    EXPECT_EQ(list[2].getLinkedEvent(), nullptr);
}

TEST(MidiEventListTest, aCopiedEventLeavesItsOriginalLinked)
{
    smf::MidiEventList list = overlappingNotes();
    list.linkNotePairs();
    smf::MidiEvent loose = list[0];
    EXPECT_EQ(loose.getTickDuration(), 20);
    loose.unlinkEvent();
    EXPECT_EQ(list[0].getLinkedEvent(), &list[2]);
    EXPECT_EQ(list[2].getLinkedEvent(), &list[0]);
}

} // namespace

/*
 * Shared helpers for the anchor tests. ChangeList collects the records of an edit and frees them,
 * and UserPitchLayer plays the user pitch storage that a set reads, writes and clears through
 * callbacks. points() builds groups from short literals, while positions() and dump() turn groups
 * back into comparable values.
 */
#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Pattern/AnchorGroups.h"

namespace anchortest {

// A change list that owns its records, as the undo command does.
struct ChangeList
{
    ChangeList() = default;
    // A copy would hold the same pointers, and both destructors would delete them.
    ChangeList(const ChangeList &) = delete;
    ChangeList &operator=(const ChangeList &) = delete;
    ~ChangeList() { qDeleteAll(records); }

    // Edits append through this pointer, so it must not be used after the ChangeList is gone.
    QList<AnchorChangeInfo *> *list() { return &records; }
    QList<int> types() const
    {
        QList<int> result;
        for (const AnchorChangeInfo *record : records)
            result.append(record->type());
        return result;
    }
    template <typename Record>
    const Record *as(qsizetype index) const
    {
        // Null if the index is out of range, because value() then yields a null pointer, or if the
        // record has another type. Check types() before dereferencing.
        return dynamic_cast<const Record *>(records.value(index));
    }

    // Records appended by hand must come from new and belong to no other owner.
    QList<AnchorChangeInfo *> records;
};

// A user pitch layer with its mask, bound to a set through the three value callbacks.
// Every tick starts set, with a value of its own, so a clear or a restore shows.
struct UserPitchLayer
{
    explicit UserPitchLayer(int ticks = 600)
    {
        for (int i = 0; i < ticks; ++i) {
            // Runs from 0.25 to 6.25 and repeats after 13 ticks. It is never 0, so a cleared tick
            // differs from its start value.
            values.append(0.25f + float(i % 13) * 0.5f);
            mask.append(true);
        }
    }

    AnchorGroups::ParamReader reader()
    {
        // Captures this, as the other two callbacks do, so the layer must stay in place while a
        // set bound to it is in use.
        return [this](int first, int last) {
            QList<float> data;
            QList<bool> flags;
            for (int i = first; i <= last; ++i) {
                // Both bounds are included, and value() gives 0 and false for ticks outside the
                // layer.
                data.append(values.value(i));
                flags.append(mask.value(i));
            }
            return MetaRealParamInfo(DataParamInfo(first, data), flags);
        };
    }
    AnchorGroups::ParamWriter writer()
    {
        return [this](const MetaRealParamInfo &segment) {
            for (int i = 0; i < segment.data().size(); ++i) {
                const int tick = segment.start() + i;
                // A segment may reach past the layer; those ticks are skipped and the rest are
                // written.
                if (tick < 0 || tick >= values.size())
                    continue;
                values[tick] = segment.data().at(i);
                mask[tick] = segment.mask().value(i);
            }
        };
    }
    // Zeroes the values as well, so a restore has to bring them back.
    AnchorGroups::ParamClearer clearer()
    {
        return [this](int first, int last) {
            ++clearCalls;
            // Both bounds are included and clipped to the layer: -5 to 3 clears ticks 0 to 3.
            for (int i = std::max(first, 0); i <= last && i < values.size(); ++i) {
                values[i] = 0.0f;
                mask[i] = false;
            }
        };
    }

    AnchorGroups bind(const QList<QList<AnchorUIInfo>> &groups)
    {
        return AnchorGroups(groups, reader(), writer(), clearer());
    }

    // Ticks whose mask is false.
    QList<int> clearedTicks() const
    {
        QList<int> result;
        for (int i = 0; i < mask.size(); ++i) {
            if (!mask.at(i))
                result.append(i);
        }
        return result;
    }

    QList<float> values;
    QList<bool> mask;
    int clearCalls = 0;
};

inline QList<int> tickRange(int first, int last)
{
    // Includes both ends and stays empty if first is greater than last.
    QList<int> result;
    for (int i = first; i <= last; ++i)
        result.append(i);
    return result;
}

// Default values let {100, 60} stand for an unselected anchor with mode 0.
struct P
{
    double pos;
    double pitch;
    int mode = 0;
    bool selected = false;
};

inline QList<AnchorUIInfo> points(std::initializer_list<P> list)
{
    QList<AnchorUIInfo> result;
    for (const P &p : list)
        result.append(AnchorUIInfo(p.pos, p.pitch, p.mode, p.selected));
    return result;
}

inline QList<double> positions(const QList<AnchorUIInfo> &group)
{
    // Drops pitch, mode and selection, so use dump() where these matter.
    QList<double> result;
    for (const AnchorUIInfo &anchor : group)
        result.append(anchor.pos);
    return result;
}

inline QList<QList<double>> positions(const QList<QList<AnchorUIInfo>> &groups)
{
    QList<QList<double>> result;
    for (const QList<AnchorUIInfo> &group : groups)
        result.append(positions(group));
    return result;
}

// Every field at full precision, for exact comparisons with readable failures.
inline std::string dump(const QList<QList<AnchorUIInfo>> &groups)
{
    QString text;
    for (const QList<AnchorUIInfo> &group : groups) {
        text += "[";
        for (const AnchorUIInfo &a : group) {
            // Seventeen significant digits identify a double uniquely, so even the smallest
            // difference in position or pitch changes the text.
            text += QString::asprintf(
                " (%.17g, %.17g, %d, %d)", a.pos, a.pitch, a.mode, a.selected ? 1 : 0);
        }
        // One line per group, so the same anchors split differently compare as unequal.
        text += " ]\n";
    }
    return text.toStdString();
}

} // namespace anchortest

#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// Developer tool: the five segmentation settings in edits, applied at once to every
// synthesis group so that the cutting can be watched in the editor. GUI thread only.
class SVSSegmentationTestPanel : public QWidget
{
    Q_OBJECT

public:
    SVSSegmentationTestPanel();

    QLabel *addLabel(const QString &text);
    QLineEdit *addLineEdit();

    // The edits in the order of SVSSegmentationConfig.
    const QList<QLineEdit *> &lineEdits() const { return m_lineEdits; }
    // Stores the edits' values (a text that is no number is 0) and rebuilds every group.
    void apply();

private:
    QVBoxLayout *m_layout = nullptr;
    QList<QLineEdit *> m_lineEdits;
};

#pragma once

#include <QLabel>
#include <QStringList>

// A label that plays image files as a flip-book: each timer tick shows the next file by
// rewriting the label's style sheet, whose selector is the object name (so the widget
// needs one). GUI thread only.
class FrameAnimateWidget : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString animateKey READ animateKey WRITE setAnimateKey NOTIFY animateKeyChanged)
    Q_PROPERTY(int noOfFramesPerSecond READ noOfFramesPerSecond WRITE setNoOfFramesPerSecond NOTIFY
            noOfFramesPerSecondChanged)
    Q_PROPERTY(QStringList frameSequence READ frameSequence WRITE setFrameSequence NOTIFY
            frameSequenceChanged)
    Q_PROPERTY(QString associateStyleSheet READ associateStyleSheet WRITE setAssociateStyleSheet
            NOTIFY associateStyleSheetChanged)
public:
    explicit FrameAnimateWidget(QWidget *parent = nullptr);
    ~FrameAnimateWidget() override;

    // The style-sheet property that takes the frame's url, "image" by default.
    QString animateKey() const { return m_animateKey; }
    void setAnimateKey(const QString &key);
    int noOfFramesPerSecond() const { return m_noOfFramesPerSecond; }
    // Values of 0 or less are ignored. A running animation keeps its pace until it is
    // stopped and started again.
    void setNoOfFramesPerSecond(int framesPerSecond);
    // Takes effect at the next tick; the frame index is kept.
    QStringList frameSequence() const { return m_frameSequence; }
    void setFrameSequence(const QStringList &frames);
    // Extra declarations written into the frame's style-sheet rule.
    QString associateStyleSheet() const { return m_associateStyleSheet; }
    void setAssociateStyleSheet(const QString &styleSheet);

    // Does nothing while animating; the first tick shows the second frame.
    void startAnimating();
    // Stops and rewinds to the first frame.
    void stopAnimating();

    void animateByStyleSheet(const QString &frame);
    // Shows the frame as the label's pixmap, fitted to the widget at its pixel ratio.
    void animateByPixMap(const QString &frame);

signals:
    void animateKeyChanged();
    void noOfFramesPerSecondChanged();
    void frameSequenceChanged();
    void associateStyleSheetChanged();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QString m_animateKey = QStringLiteral("image");
    int m_noOfFramesPerSecond = 30;
    QStringList m_frameSequence;
    QString m_associateStyleSheet;
    int m_index = 0;
    int m_timerId = 0;
};

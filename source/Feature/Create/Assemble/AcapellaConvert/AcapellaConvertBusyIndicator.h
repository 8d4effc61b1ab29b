#pragma once

#include <QString>
#include <QWidget>

class QLabel;
struct AcapellaConvertConfig;

// The strip of the confirm dialog that shows how busy the conversion service is: a dot in
// the queue level's colour and the estimated time of the job. GUI thread only.
class AcapellaConvertBusyIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit AcapellaConvertBusyIndicator(QWidget *parent = nullptr);
    ~AcapellaConvertBusyIndicator() override;

    // clipSec is the length of the vocal to convert, seconds.
    void setConfig(const AcapellaConvertConfig &config, double clipSec);

    // -1 until a configuration is set.
    int level() const { return m_level; }
    QString text() const;

    // "2min5s", "1min", "1s": whole seconds rounded half away from zero, never 0s; "--" for
    // a total that is no finite number of seconds.
    static QString formatEstimate(double totalSec);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label = nullptr;
    int m_level = -1;
};

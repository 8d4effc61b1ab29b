#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class RIRVisionBarArea;
}
class QPushButton;

// The vision bar's widget: the three panel toggles, the project state and the container of
// the whole-song overview. GUI thread only.
class RIRVisionBarArea : public QWidget
{
    Q_OBJECT

public:
    explicit RIRVisionBarArea(QWidget *parent = nullptr);
    ~RIRVisionBarArea() override;

    void setProjName(const QString &name);
    void setProjTimeDsec(const QString &desc);
    QFont getProjNameFont() const;
    QPushButton *getMixerButton() const;
    bool isTrackConfigPanelCtrlChecked() const;
    void clickTrackConfigPanelCtrl();
    void setSingerLibPanelCtrlChecked(bool checked);
    // The container the overview is built in.
    QWidget *getGlobalVisionWidget() const;

signals:
    void singerLibPanelCtrlClicked(bool checked);
    void trackConfigPanelCtrlClicked(bool checked);

private:
    std::unique_ptr<Ui::RIRVisionBarArea> m_ui;
};

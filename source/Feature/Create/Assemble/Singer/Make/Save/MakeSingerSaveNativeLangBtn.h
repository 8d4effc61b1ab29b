#pragma once

#include <QSize>
#include <QWidget>

#include "Component/Project/Language.h"

namespace Ui {
class MakeSingerSaveNativeLangBtn;
}

// One native-language toggle of the voice-mix save dialog ("ZH 汉语"); the dialog decides
// what a click does. GUI thread only.
class MakeSingerSaveNativeLangBtn : public QWidget
{
    Q_OBJECT

public:
    explicit MakeSingerSaveNativeLangBtn(QWidget *parent = nullptr);
    ~MakeSingerSaveNativeLangBtn() override;

    void setLanguage(LanguageNS::Language language);
    LanguageNS::Language getLanguage() const { return m_language; }
    void setBtnChecked(bool checked);
    bool isBtnChecked() const { return m_checked; }
    QSize sizeHint() const override;
    QString text() const;
    Ui::MakeSingerSaveNativeLangBtn *ui() const { return m_ui; }

signals:
    // The state the user asks for: the opposite of the current one.
    void btnClicked(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Ui::MakeSingerSaveNativeLangBtn *m_ui;
    bool m_checked = false;
    LanguageNS::Language m_language = LanguageNS::Language::INVALID;
};

#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class ToolBarNoteLangMenuItemWidget;

#include "Component/Project/Language.h"

// The content of the note-language menu: a title and one row per lyric language.
// GUI thread only.
class ToolBarNoteLangMenuWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBarNoteLangMenuWidget(QWidget *parent = nullptr);
    ~ToolBarNoteLangMenuWidget() override;

    void initMenu();
    void setCurrentLangs(const QList<LanguageNS::Language> &langs);
    void setDisabledLangs(const QList<LanguageNS::Language> &langs);
    void setTitleLabelText(const QString &text);
    QString titleLabelText() const;

    QSize sizeHint() const override;

    // The rows, top to bottom.
    QList<ToolBarNoteLangMenuItemWidget *> items() const;

signals:
    void langSelected(LanguageNS::Language lang);

private:
    struct Ui;
    std::unique_ptr<Ui> ui;
};

#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QMenu;
class ToolBarNoteLangMenuWidget;

#include "Component/Project/Language.h"

// The toolbar's note-language button: shows the languages of the selected notes, or the
// track's default note language, and offers them in a menu. It only shows and reports; the
// toolbar applies the choice. GUI thread only.
class ToolBarNoteLangWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBarNoteLangWidget(QWidget *parent = nullptr);
    ~ToolBarNoteLangWidget() override;

    void setLangLabel(const QString &text);
    QString langLabel() const;
    void setCurrLangsList(QList<LanguageNS::Language> langs, bool isNoteLang);
    QList<LanguageNS::Language> currLangsList() const { return m_currLangs; }
    void setDisabledLangsList(QList<LanguageNS::Language> langs);
    QList<LanguageNS::Language> disabledLangsList() const { return m_disabledLangs; }
    bool isNoteLang() const { return m_isNoteLang; }
    bool isMenuOpen() const { return m_menuOpen; }
    void showLangMenu();
    // The open menu and its content; null while the menu is closed.
    QMenu *langMenu() const;
    ToolBarNoteLangMenuWidget *langMenuContent() const;

signals:
    void langChanged(LanguageNS::Language lang, bool isNoteLang);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setOpenLook(bool open);

    struct Ui;
    std::unique_ptr<Ui> ui;
    bool m_isNoteLang = false;
    bool m_menuOpen = false;
    QList<LanguageNS::Language> m_currLangs;
    QList<LanguageNS::Language> m_disabledLangs;
    QPointer<QMenu> m_menu;
    QPointer<ToolBarNoteLangMenuWidget> m_menuContent;
};

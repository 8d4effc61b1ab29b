/*
 * Declares a menu row that carries a language value, shows a text with an optional tick, and sends
 * the value back in a signal when clicked.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "Component/Project/Language.h"

// One row of the note-language menu. GUI thread only.
class ToolBarNoteLangMenuItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBarNoteLangMenuItemWidget(QWidget *parent = nullptr);
    ~ToolBarNoteLangMenuItemWidget() override;

    void setItemLang(LanguageNS::Language lang) { m_lang = lang; }
    LanguageNS::Language getItemLang() const { return m_lang; }
    void setItemText(const QString &text);
    QString itemText() const;
    // Ticking and disabling are one-way: neither has a method that undoes it, so a fresh state
    // needs a new row.
    void setItemChecked();
    bool isItemChecked() const;
    void setItemDisabled();
    bool isItemDisabled() const { return m_disabled; }

signals:
    void itemChecked(LanguageNS::Language lang);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Ui;
    // Ui is incomplete here, so the destructor is defined in the .cpp file.
    std::unique_ptr<Ui> ui;
    bool m_disabled = false;
    LanguageNS::Language m_lang = LanguageNS::Language::INVALID;
};

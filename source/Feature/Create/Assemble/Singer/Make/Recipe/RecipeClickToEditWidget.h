#pragma once

#include <QString>
#include <QWidget>

class QFont;
class QValidator;

namespace Ui {
class RecipeClickToEditWidget;
}

// A label that turns into a line edit on a click (or a double click) and back when editing
// ends; it reports the committed text and changes no model itself. GUI thread only.
class RecipeClickToEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecipeClickToEditWidget(QWidget *parent = nullptr);
    ~RecipeClickToEditWidget() override;

    // Shows the text elided at the right to the widget's width; the full text is kept.
    void setLabelText(const QString &text);
    QString getLabelText() const { return m_text; }
    // Style sheet bodies, wrapped as "#textLabel{...}" and "#lineEdit{...}".
    void setLabelStyle(const QString &style);
    void setLineEditStyle(const QString &style);
    // True: a double click starts editing; false (default): any press does.
    void setDblClk(bool dblClk);
    // Committed text is normalised to a 32-bit integer ("0" when it is none).
    void setIntOnly(bool intOnly);
    bool isIntOnly() const { return m_intOnly; }
    // The widget's own edit switch; the QWidget itself stays enabled. Hides QWidget::setEnabled
    // on purpose: owners switch editing, not input.
    void setEnabled(bool enabled);
    bool isEditEnabled() const { return m_editEnabled; }
    // False: the owner shows a committed text itself through setLabelText.
    void setNeedSetText(bool needSetText);
    // False: the label re-elides the text on every resize.
    void setIsFixedSize(bool fixedSize);
    void setLineEditMaxLength(int length);
    void setTextMaxLength(int length);
    // Not owned.
    void setValidator(const QValidator *validator);
    void setTextLabelAlignment(Qt::Alignment alignment);
    QFont getTextLabelFont() const;

    // The line edit is shown.
    bool isEditing() const;
    Ui::RecipeClickToEditWidget *ui() const { return m_ui; }

Q_SIGNALS:
    void textEdited(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startEdit();
    void commit();
    void showLabelPage();
    void showElided(int width);

    Ui::RecipeClickToEditWidget *m_ui;
    QString m_text;
    bool m_dblClk = false;
    bool m_escaped = false;
    bool m_editing = false;
    bool m_intOnly = false;
    bool m_editEnabled = true;
    bool m_needSetText = true;
    bool m_fixedSize = true;
};

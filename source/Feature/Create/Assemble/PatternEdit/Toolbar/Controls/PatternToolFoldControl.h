#pragma once

#include <QString>
#include <QWidget>

class CommonToolTipper;

// The toolbar's fold button: folds the pattern editor away ("收起") or brings it back
// ("展开"). GUI thread only.
class PatternToolFoldControl : public QWidget
{
    Q_OBJECT

public:
    explicit PatternToolFoldControl(QWidget *parent = nullptr);
    ~PatternToolFoldControl() override;

    // true: the editor is open and a click folds it.
    void setFold(bool fold);
    bool isFold() const { return m_fold; }
    void makeToolTip();
    void setNormalColor(const QString &colour);
    void setHoverColor(const QString &colour);
    CommonToolTipper *toolTipper() const { return m_toolTipper; }

signals:
    // A left click (press and release inside), after the control has flipped its own fold
    // flag.
    void foldWidClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Ui;

    void applyCellColour(const QString &colour);

    Ui *ui = nullptr;
    CommonToolTipper *m_toolTipper = nullptr;
    bool m_fold = true;
    QString m_normalColor = QStringLiteral("rgba(41, 44, 50, 1)");
    QString m_hoverColor = QStringLiteral("rgba(41, 44, 50, 0.5)");
};

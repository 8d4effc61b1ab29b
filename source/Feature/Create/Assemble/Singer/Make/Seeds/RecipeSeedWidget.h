#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

#include "Component/Project/Singer/SingerCompositionInfo.h"

class QDrag;
class QPushButton;
class QLabel;
class QRegularExpressionValidator;
class RecipeClickToEditWidget;
class RecipeSeedImageWidget;
class RecipeSeedSliderWidget;

// One seed of a voice mix in the seed area: picture, name, timbre slider and value, link,
// style value and slider. It turns edits into composition change requests (one from-record,
// one to-record) and starts the drag that moves the seed; it never changes the mix, whose
// values come back through the area. GUI thread only.
class RecipeSeedWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecipeSeedWidget(QWidget *parent = nullptr);
    ~RecipeSeedWidget() override;

    // Shown percentage of a weight: the integer part of w x 100 taken at six significant
    // digits, so that 0.29 shows 29 and 0.125 shows 12; clamped to 0..100.
    static int percentOf(double weight);

    void setSeedCode(long long code) { m_seedCode = code; }
    long long getSeedCode() const { return m_seedCode; }
    void setSeedImg(const QImage &image);
    const QImage &getSeedImg() const;
    void setSeedName(const QString &name);
    QString getSeedName() const { return m_name; }
    // The name as the label shows it.
    QString shownSeedName() const;
    void generateCursorCache();

    // Setting the shown value does nothing and raises no signal.
    void setTimbreValue(int value);
    int getTimbreValue() const;
    void setStyleValue(int value);
    int getStyleValue() const;
    double getTimbreVDouble() const { return getTimbreValue() / 100.0; }
    double getStyleVDouble() const { return getStyleValue() / 100.0; }
    void setTimbrePreValue(int value);
    void setStylePreValue(int value);
    double getTimbrePreVDouble() const;
    double getStylePreVDouble() const;
    void setLinkOn(bool on);
    bool isLinkOn() const;
    void handleLinkButtonClicked(bool on);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QWidget *card() const { return m_card; }
    RecipeSeedSliderWidget *timbreSlider() const { return m_timbreSlider; }
    RecipeSeedSliderWidget *styleSlider() const { return m_styleSlider; }
    RecipeClickToEditWidget *timbreField() const { return m_timbreField; }
    RecipeClickToEditWidget *styleField() const { return m_styleField; }
    QPushButton *linkButton() const { return m_linkButton; }
    // Whether the last live value reported came from the style slider.
    bool isSyncingStyle() const { return m_syncingStyle; }
    const QPixmap &dragCursor() const { return m_dragCursor; }
    double dragCursorRatio() const { return m_dragCursorRatio; }

    // Offscreen there is no drag loop: tests run the drag with this instead of QDrag::exec.
    // An empty function restores exec.
    static void setDragExecutorForTest(std::function<Qt::DropAction(QDrag *)> executor);

public Q_SLOTS:
    void onLinkClicked(bool checked);

Q_SIGNALS:
    void mousePressed(Qt::MouseButton mouseButton, Qt::KeyboardModifier keyboardModifier);
    void mouseReleased(const QPoint &point);
    void recipeSeedCompChanged(const SingerCompositionInfo &from, const SingerCompositionInfo &to);
    void syncSliderValue(int value);
    void seedDragging(bool isDragging);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void buildForm();
    void setUpValueField(RecipeClickToEditWidget *field, const QString &labelStyle);
    void startDrag(const QPoint &hotSpot);
    void request(const SingerCompositionInfo &from, const SingerCompositionInfo &to);
    void onTimbreEdited(const QString &text);
    void onStyleEdited(const QString &text);
    void onTimbreSliderMoved(int value);
    void onStyleSliderMoved(int value);
    void onTimbreSliderStopped(int value);
    void onStyleSliderStopped(int value);

    long long m_seedCode = -1;
    bool m_selected = false;
    QString m_name;
    QPixmap m_dragCursor;
    double m_dragCursorRatio = 0;
    bool m_dragArmed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    bool m_syncingStyle = false;
    QString m_timbreLabelStyle;
    QString m_styleLabelStyle;

    QWidget *m_card = nullptr;
    RecipeSeedImageWidget *m_image = nullptr;
    QLabel *m_nameLabel = nullptr;
    RecipeSeedSliderWidget *m_timbreSlider = nullptr;
    RecipeClickToEditWidget *m_timbreField = nullptr;
    QPushButton *m_linkButton = nullptr;
    RecipeClickToEditWidget *m_styleField = nullptr;
    RecipeSeedSliderWidget *m_styleSlider = nullptr;
    QRegularExpressionValidator *m_validator = nullptr;
};

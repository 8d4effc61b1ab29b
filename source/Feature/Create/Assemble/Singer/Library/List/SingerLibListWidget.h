#pragma once

#include <QWidget>

#include <memory>

class MixSinger;
class QFrame;
class SingerItemListContent;
class SingerLibListFilterArea;
class SingerLibListSearchFilter;
class SingerLibSingerTrackCountIndicator;
class SingerListArea;
class VerticalScrollBar;
struct SingerIndex;

// The singer library pane's content: the filter area, the sing-track count strip and the
// sectioned singer list with a floating scroll bar. It fills the sections from the singer
// registries and the voice-mix library, applies the search filter on every change, refreshes
// head pictures and handles the items' requests (edit or delete a voice mix, manage a custom
// singer). GUI thread only.
class SingerLibListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SingerLibListWidget(QWidget *parent = nullptr);

    // Rebuilds every section from the registries, then filters.
    void flushSingersList();
    // Scores every item with the search filter; hides, weighs and reorders them.
    void filterSingersByActiveFilter();
    // Repaints the head pictures of the items showing that singer.
    void updateHead(const SingerIndex &index);

    SingerLibListFilterArea *filterArea() const { return m_filterArea; }
    SingerLibListSearchFilter *searchFilter() const;
    SingerLibSingerTrackCountIndicator *countWidget() const { return m_countWidget; }
    SingerListArea *listArea() const { return m_listArea; }
    VerticalScrollBar *floatingScrollBar() const { return m_scrollBar; }

    // The voice-mix requests of an item: a modal save dialog, then the library saved;
    // a non-blocking "删除" alert whose "确认" deletes and saves.
    void editMixSinger(const std::shared_ptr<MixSinger> &singer);
    void deleteMixSinger(const std::shared_ptr<MixSinger> &singer);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void showManageSingerAsked(int code);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void filterContent(SingerItemListContent *content);
    void placeScrollBar();

    QFrame *m_mainFrame = nullptr;
    SingerLibListFilterArea *m_filterArea = nullptr;
    SingerLibSingerTrackCountIndicator *m_countWidget = nullptr;
    QFrame *m_frame = nullptr;
    SingerListArea *m_listArea = nullptr;
    VerticalScrollBar *m_scrollBar = nullptr;
};

#pragma once

#include "core/graphs/graph_host.h"

class QMdiArea;

// Opens the graph windows as child windows of the main window's client area.
class TMdiGraphHost : public GraphHost {
public:
    explicit TMdiGraphHost(QMdiArea* area) : area_(area) {}
    std::unique_ptr<TGraphWindow> CreateGraphWindow(TGraphPlot& plot) override;

private:
    QMdiArea* area_;
};

#include "gui/graphs/mdi_graph_host.h"

#include <QMdiArea>

#include "gui/graphs/plot_form.h"

std::unique_ptr<TGraphWindow> TMdiGraphHost::CreateGraphWindow(TGraphPlot& plot)
{
    auto form = std::make_unique<TPlotForm>(plot);
    area_->addSubWindow(form.get());
    return form;
}

#pragma once

#include <memory>

class TGraphPlot;

// The graph window as the graph model sees it; the GUI's window implements it.
class TGraphWindow {
public:
    virtual ~TGraphWindow() = default;
    // Shows the window as a child window of the main window.
    virtual void Show() = 0;
    virtual bool IsMinimized() const = 0;
    // Brings a minimised window back to its normal state.
    virtual void Restore() = 0;
};

// What a graph needs of the main window to show itself; the window implements it, tests fake it.
class GraphHost {
public:
    virtual ~GraphHost() = default;
    // A new window showing plot, built from the plot as it stands now. The plot owns it until
    // the window closes itself, which it reports through TGraphPlot::FormClosed.
    virtual std::unique_ptr<TGraphWindow> CreateGraphWindow(TGraphPlot& plot) = 0;
};

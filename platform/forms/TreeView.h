#pragma once
// The tree view with the members the forms call: nodes with text keys
// added relative to other nodes, three pictures per node from an image list
// (normal, selected, expanded), the selected node, a node's parent and full
// path. Underneath: a keyed tree model shown by a QTreeView. Click is
// raised for every click, once the selection has moved.
#include "platform/forms/Controls.h"

#include <QHash>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

namespace forms {

class ImageList;
class TreeModel;

// Where Nodes.Add puts a node, relative to another one.
enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class Node {
public:
    QString Text() const { return text_; }
    void SetText(const QString& text);
    QString Key() const { return key_; }
    // Picture numbers of the tree's image list; 0 none. A selected or
    // expanded picture of 0 shows the node's Image.
    int Image() const { return image_; }
    void SetImage(int picture);
    int SelectedImage() const { return selectedImage_; }
    void SetSelectedImage(int picture);
    int ExpandedImage() const { return expandedImage_; }
    void SetExpandedImage(int picture);
    Node* Parent() const;                          // null for a node at the top level
    // The texts from the top-level node down to this one, joined by "\".
    QString FullPath() const;
    bool Expanded() const { return expanded_; }    // false when added
    void SetExpanded(bool on);

private:
    friend class TreeModel;
    friend class TreeView;
    TreeModel* model_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    QString key_;
    QString text_;
    int image_ = 0;
    int selectedImage_ = 0;
    int expandedImage_ = 0;
    bool expanded_ = false;
};

// The tree's nodes, found by key.
class Nodes {
public:
    explicit Nodes(TreeModel* model) : model_(model) {}
    // Adds a node: at the end of the top level when relative is empty, else
    // as relationship says (tvwChild: the last child of relative). Errors:
    // 35601 when no node has the key relative, 35602 when key is taken. An
    // empty key gives a node that cannot be found by key.
    Node* Add(const QString& relative, int relationship, const QString& key, const QString& text,
              int image = 0, int selectedImage = 0);
    void Clear();
    int Count() const;
    // The node with that key; 35601 when there is none.
    Node* operator()(const QString& key) const;
    Node* Item(const QString& key) const { return (*this)(key); }
private:
    TreeModel* model_;
};

class TreeView : public ControlOf<QTreeView> {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    forms::Nodes& Nodes() { return *nodes_; }
    // The selected node; null when none is.
    Node* SelectedItem() const;
    void SetSelectedItem(Node* node);              // raises no event
    forms::ImageList* ImageList() const { return images_; }
    void SetImageList(forms::ImageList* images);

    std::function<void()> Click;

    // Where a node is shown, in the viewport; empty while it is hidden in a
    // collapsed parent.
    QRect NodeRect(const Node* node) const;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    friend class TreeModel;
    TreeModel* model_;
    std::unique_ptr<forms::Nodes> nodes_;
    forms::ImageList* images_ = nullptr;
};

} // namespace forms

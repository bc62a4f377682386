/*
 * Shows a tree of keyed nodes in a QTreeView. TreeModel owns the nodes and answers Qt's questions
 * about them; Nodes and Node are thin faces that pass additions, lookups and changes on to it. A
 * changed node reports itself through Changed, which makes the view ask data() again for its text
 * and picture. Expansion is held both in the node and in the view, and the two are kept equal from
 * either side, while the selection lives only in the view.
 */
#include "platform/forms/TreeView.h"
#include "platform/forms/ImageList.h"
#include "platform/runtime/Runtime.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMouseEvent>

namespace forms {

namespace {

rt::Error NotFound() { return rt::Error(35601, QStringLiteral("Element not found")); }

} // namespace

// Nodes under an invisible root, and an index of them by key.
class TreeModel : public QAbstractItemModel {
public:
    explicit TreeModel(TreeView* view) : QAbstractItemModel(view), view_(view) {}

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        const Node* p = NodeOf(parent);
        if (column != 0 || row < 0 || row >= int(p->children_.size())) return QModelIndex();
        // The index carries the node's address, which NodeOf and parent() read back. Each node is
        // held by its own unique_ptr, so the address stays good when the sibling vector grows.
        return createIndex(row, 0, p->children_[size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid()) return QModelIndex();
        // For a top-level node this is the root, which IndexOf turns into the invalid index Qt
        // expects there.
        return IndexOf(static_cast<Node*>(child.internalPointer())->parent_);
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.column() > 0) return 0;
        return int(NodeOf(parent)->children_.size());
    }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return QVariant();
        const Node* n = static_cast<const Node*>(index.internalPointer());
        if (role == Qt::DisplayRole) return n->text_;
        if (role != Qt::DecorationRole || !view_->images_) return QVariant();
        int picture = n->image_;
        // With pictures 1 (normal), 2 (selected) and 3 (expanded), a selected node shows 2 even
        // when expanded, an expanded one 3, any other 1. A selected node without a selected
        // picture shows 1, not 3.
        if (n == view_->SelectedItem()) {
            if (n->selectedImage_ > 0) picture = n->selectedImage_;
        } else if (n->expanded_ && n->expandedImage_ > 0) {
            picture = n->expandedImage_;
        }
        if (picture < 1 || picture > view_->images_->Count()) return QVariant();
        return view_->images_->Picture(picture);
    }

    Node* NodeOf(const QModelIndex& i) const
    {
        return i.isValid() ? static_cast<Node*>(i.internalPointer()) : const_cast<Node*>(&root_);
    }
    QModelIndex IndexOf(const Node* n) const
    {
        if (!n || n == &root_) return QModelIndex();
        return createIndex(RowOf(n), 0, const_cast<Node*>(n));
    }
    // Searches the siblings in order, so its cost grows with their number. The node must have a
    // parent; IndexOf turns the root away before calling it.
    static int RowOf(const Node* n)
    {
        const auto& siblings = n->parent_->children_;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == n) return int(i);
        return -1;
    }
    void Changed(const Node* n)
    {
        const QModelIndex i = IndexOf(n);
        if (i.isValid()) emit dataChanged(i, i);
    }

    // Finds the parent and row first, then inserts. With siblings A, B, C and B as the relative,
    // tvwFirst gives row 0, tvwPrevious 1, tvwNext 2 and tvwLast 3; tvwChild appends below B. With
    // no relative the relationship is ignored and the node goes last at the top level.
    Node* Add(const QString& relative, int relationship, const QString& key, const QString& text, int image,
              int selectedImage)
    {
        Node* parent = &root_;
        int row = int(root_.children_.size());
        if (!relative.isEmpty()) {
            Node* rel = Find(relative);
            switch (relationship) {
            case tvwChild: parent = rel; row = int(rel->children_.size()); break;
            case tvwLast: parent = rel->parent_; row = int(parent->children_.size()); break;
            case tvwFirst: parent = rel->parent_; row = 0; break;
            case tvwNext: parent = rel->parent_; row = RowOf(rel) + 1; break;
            case tvwPrevious: parent = rel->parent_; row = RowOf(rel); break;
            default: throw rt::Error(5);
            }
        }
        // All errors are raised before anything is inserted, so a failed Add leaves the tree as it
        // was. Empty keys may repeat, as they are never indexed; other keys are compared with
        // regard to case.
        if (!key.isEmpty() && byKey_.contains(key))
            throw rt::Error(35602, QStringLiteral("Key is not unique in collection"));
        auto node = std::make_unique<Node>();
        node->model_ = this;
        node->parent_ = parent;
        node->key_ = key;
        node->text_ = text;
        node->image_ = image;
        node->selectedImage_ = selectedImage;
        Node* made = node.get();
        // Qt needs this call before the children change and endInsertRows after, so that the view
        // can move its stored indexes to their new rows.
        beginInsertRows(IndexOf(parent), row, row);
        parent->children_.insert(parent->children_.begin() + row, std::move(node));
        if (!key.isEmpty()) byKey_.insert(key, made);
        endInsertRows();
        return made;
    }

    Node* Find(const QString& key) const
    {
        Node* n = key.isEmpty() ? nullptr : byKey_.value(key);
        if (!n) throw NotFound();
        return n;
    }

    void Clear()
    {
        // Destroys every node, so a Node pointer kept by a caller is invalid afterwards. The reset
        // makes the view drop its indexes to them.
        beginResetModel();
        root_.children_.clear();
        byKey_.clear();
        endResetModel();
    }

    int Count() const
    {
        int n = 0;
        // Walks all levels, since the root lists only the top one and byKey_ lacks the nodes
        // without a key.
        std::function<void(const Node&)> walk = [&](const Node& p) {
            for (const auto& c : p.children_) {
                ++n;
                walk(*c);
            }
        };
        walk(root_);
        return n;
    }

    TreeView* view_;

private:
    Node root_;
    QHash<QString, Node*> byKey_;
};

// --- Node ----------------------------------------------------------------------

void Node::SetText(const QString& text)
{
    text_ = text;
    model_->Changed(this);
}

void Node::SetImage(int picture)
{
    image_ = picture;
    model_->Changed(this);
}

void Node::SetSelectedImage(int picture)
{
    selectedImage_ = picture;
    model_->Changed(this);
}

void Node::SetExpandedImage(int picture)
{
    expandedImage_ = picture;
    model_->Changed(this);
}

Node* Node::Parent() const
{
    // A top-level node gives null, which keeps the invisible root from callers and ends the loop
    // in FullPath.
    return parent_ && parent_->parent_ ? parent_ : nullptr;
}

QString Node::FullPath() const
{
    // Built from the node upwards: C under B under A gives A\B\C.
    QString path = text_;
    for (const Node* p = Parent(); p; p = p->Parent()) path = p->text_ + u'\\' + path;
    return path;
}

void Node::SetExpanded(bool on)
{
    // Set before the view is told, so that the expanded or collapsed signal finds the flag already
    // equal and follow does nothing.
    expanded_ = on;
    model_->view_->setExpanded(model_->IndexOf(this), on);
    model_->Changed(this);
}

// --- Nodes ----------------------------------------------------------------------

Node* Nodes::Add(const QString& relative, int relationship, const QString& key, const QString& text, int image,
                 int selectedImage)
{
    return model_->Add(relative, relationship, key, text, image, selectedImage);
}

void Nodes::Clear() { model_->Clear(); }
int Nodes::Count() const { return model_->Count(); }
Node* Nodes::operator()(const QString& key) const { return model_->Find(key); }

// --- TreeView ----------------------------------------------------------------------

TreeView::TreeView(QWidget* parent)
    : ControlOf<QTreeView>(parent), model_(new TreeModel(this)), nodes_(std::make_unique<forms::Nodes>(model_))
{
    // Must come before selectionModel() is used below, because setModel gives the view a new
    // selection model.
    setModel(model_);
    setHeaderHidden(true);
    // A node's text wider than the control is shown whole, reached by the
    // sideways scroll bar, rather than cut short with an ellipsis.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    // The user's expanding and collapsing is the node's Expanded.
    auto follow = [this](const QModelIndex& i, bool on) {
        Node* n = model_->NodeOf(i);
        if (i.isValid() && n->expanded_ != on) {
            n->expanded_ = on;
            model_->Changed(n);
        }
    };
    connect(this, &QTreeView::expanded, this, [follow](const QModelIndex& i) { follow(i, true); });
    connect(this, &QTreeView::collapsed, this, [follow](const QModelIndex& i) { follow(i, false); });
    // The selected picture follows the selection.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // The node that loses the selection must be redrawn too, since data() chooses its
                // picture by whether it is selected.
                for (const QModelIndex& i : deselected.indexes()) emit model_->dataChanged(i, i);
                for (const QModelIndex& i : selected.indexes()) emit model_->dataChanged(i, i);
            });
}

TreeView::~TreeView() = default;

Node* TreeView::SelectedItem() const
{
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    return sel.isEmpty() ? nullptr : model_->NodeOf(sel.first());
}

void TreeView::SetSelectedItem(Node* node)
{
    if (!node) {
        // Clears the selection but leaves the view's current index, where the keyboard goes on
        // from, in place.
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(model_->IndexOf(node), QItemSelectionModel::ClearAndSelect);
}

void TreeView::SetImageList(forms::ImageList* images)
{
    images_ = images;
    // The first picture sets the icon size for the whole tree; an empty or null list leaves the
    // size as it was.
    if (images_ && images_->Count() > 0) setIconSize(images_->Picture(1).size());
    viewport()->update();
}

QRect TreeView::NodeRect(const Node* node) const
{
    return node ? visualRect(model_->IndexOf(node)) : QRect();
}

void TreeView::mouseReleaseEvent(QMouseEvent* e)
{
    // The view finishes its own handling before the handler runs. Click follows any release of the
    // left button here, also one beside the nodes.
    QTreeView::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && Click) {
        const auto handler = Click;
        Dispatch(EventName(this, "Click").c_str(), handler);
    }
}

} // namespace forms

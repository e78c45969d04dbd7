#pragma once

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"

#include <cstdint>

// The red-black tree behind RBMap and RBSet. Every element is also threaded into an in-order doubly
// linked list, so iteration and stepping to a neighbour need no tree walk. One black sentinel,
// shared by every tree, stands for all absent children; it is never written. The tree hangs from
// the left link of a dummy root node made at the first insertion.

struct RBTreeInspector;

// The links of a tree element; the map and set elements add their key (and value) after them.
class RBNode {
	template <class, class, class>
	friend class RBTree;
	friend struct RBTreeInspector;

public:
	enum Color : int32_t {
		RED = 0,
		BLACK = 1,
	};

	RBNode() = default;
	constexpr RBNode(int32_t p_color, RBNode *p_self) :
			color(p_color), right(p_self), left(p_self), parent(p_self) {}

protected:
	int32_t color = RED;
	RBNode *right = nullptr;
	RBNode *left = nullptr;
	RBNode *parent = nullptr;
	RBNode *_next = nullptr; // In-order successor, null for the last element.
	RBNode *_prev = nullptr; // In-order predecessor, null for the first element.
};

// The shared sentinel: black, all links pointing at itself.
inline RBNode rb_tree_nil(RBNode::BLACK, &rb_tree_nil);

// Element derives from RBNode and exposes `const K &key() const`; C is a less-than.
template <class Element, class K, class C>
class RBTree {
protected:
	friend struct RBTreeInspector;

	struct _Data {
		RBNode *_root = nullptr; // The dummy root; the tree is its left subtree.
		RBNode *_nil = &rb_tree_nil;
		int32_t size_cache = 0;
	};

	_Data _data;

	static const K &_key(const RBNode *p_node) { return static_cast<const Element *>(p_node)->key(); }
	static bool _less(const K &p_a, const K &p_b) { return C()(p_a, p_b); }

	void _set_color(RBNode *p_node, int32_t p_color) {
		FAIL_COND(p_node == _data._nil && p_color == RED);
		if (p_node != _data._nil) { // The sentinel is black already and shared between trees.
			p_node->color = p_color;
		}
	}

	void _rotate_left(RBNode *p_node) {
		RBNode *r = p_node->right;
		p_node->right = r->left;
		if (r->left != _data._nil) {
			r->left->parent = p_node;
		}
		r->parent = p_node->parent;
		if (p_node == p_node->parent->left) {
			p_node->parent->left = r;
		} else {
			p_node->parent->right = r;
		}
		r->left = p_node;
		p_node->parent = r;
	}

	void _rotate_right(RBNode *p_node) {
		RBNode *l = p_node->left;
		p_node->left = l->right;
		if (l->right != _data._nil) {
			l->right->parent = p_node;
		}
		l->parent = p_node->parent;
		if (p_node == p_node->parent->right) {
			p_node->parent->right = l;
		} else {
			p_node->parent->left = l;
		}
		l->right = p_node;
		p_node->parent = l;
	}

	// The in-order neighbours of a freshly attached leaf, found by climbing (null at the dummy root).
	RBNode *_successor(RBNode *p_node) const {
		RBNode *node = p_node;
		if (node->right != _data._nil) {
			node = node->right;
			while (node->left != _data._nil) {
				node = node->left;
			}
			return node;
		}
		while (node == node->parent->right) {
			node = node->parent;
		}
		return node->parent == _data._root ? nullptr : node->parent;
	}

	RBNode *_predecessor(RBNode *p_node) const {
		RBNode *node = p_node;
		if (node->left != _data._nil) {
			node = node->left;
			while (node->right != _data._nil) {
				node = node->right;
			}
			return node;
		}
		while (node != _data._root && node == node->parent->left) {
			node = node->parent;
		}
		return node == _data._root ? nullptr : node->parent;
	}

	Element *_find(const K &p_key) const {
		if (!_data._root) {
			return nullptr;
		}
		RBNode *node = _data._root->left;
		while (node != _data._nil) {
			if (_less(p_key, _key(node))) {
				node = node->left;
			} else if (_less(_key(node), p_key)) {
				node = node->right;
			} else {
				return static_cast<Element *>(node);
			}
		}
		return nullptr;
	}

	void _insert_rb_fix(RBNode *p_new_node) {
		RBNode *node = p_new_node;
		RBNode *parent = node->parent;
		while (parent->color == RED) {
			RBNode *grand_parent = parent->parent;
			if (parent == grand_parent->left) {
				RBNode *uncle = grand_parent->right;
				if (uncle->color == RED) {
					_set_color(parent, BLACK);
					_set_color(uncle, BLACK);
					_set_color(grand_parent, RED);
					node = grand_parent;
					parent = node->parent;
				} else {
					if (node == parent->right) {
						_rotate_left(parent);
						node = parent;
						parent = node->parent;
					}
					_set_color(parent, BLACK);
					_set_color(grand_parent, RED);
					_rotate_right(grand_parent);
				}
			} else {
				RBNode *uncle = grand_parent->left;
				if (uncle->color == RED) {
					_set_color(parent, BLACK);
					_set_color(uncle, BLACK);
					_set_color(grand_parent, RED);
					node = grand_parent;
					parent = node->parent;
				} else {
					if (node == parent->left) {
						_rotate_right(parent);
						node = parent;
						parent = node->parent;
					}
					_set_color(parent, BLACK);
					_set_color(grand_parent, RED);
					_rotate_left(grand_parent);
				}
			}
		}
		_set_color(_data._root->left, BLACK);
	}

	// Finds the element of p_key, or attaches the one p_create() makes. r_inserted tells which.
	template <class F>
	Element *_insert(const K &p_key, F p_create, bool &r_inserted) {
		if (!_data._root) {
			_data._root = memnew(RBNode(BLACK, _data._nil));
		}
		RBNode *new_parent = _data._root;
		RBNode *node = _data._root->left;
		while (node != _data._nil) {
			new_parent = node;
			if (_less(p_key, _key(node))) {
				node = node->left;
			} else if (_less(_key(node), p_key)) {
				node = node->right;
			} else {
				r_inserted = false;
				return static_cast<Element *>(node);
			}
		}

		Element *new_element = p_create();
		RBNode *new_node = new_element;
		new_node->color = RED;
		new_node->right = _data._nil;
		new_node->left = _data._nil;
		new_node->parent = new_parent;
		if (new_parent == _data._root || _less(p_key, _key(new_parent))) {
			new_parent->left = new_node;
		} else {
			new_parent->right = new_node;
		}

		new_node->_next = _successor(new_node);
		new_node->_prev = _predecessor(new_node);
		if (new_node->_next) {
			new_node->_next->_prev = new_node;
		}
		if (new_node->_prev) {
			new_node->_prev->_next = new_node;
		}

		_data.size_cache++;
		_insert_rb_fix(new_node);
		r_inserted = true;
		return new_element;
	}

	void _erase_fix_rb(RBNode *p_sibling) {
		RBNode *root = _data._root->left;
		RBNode *node = _data._nil;
		RBNode *sibling = p_sibling;
		RBNode *parent = sibling->parent;

		while (node != root) { // Ends at a break once a red node absorbed the missing black.
			if (sibling->color == RED) {
				_set_color(sibling, BLACK);
				_set_color(parent, RED);
				if (sibling == parent->right) {
					sibling = sibling->left;
					_rotate_left(parent);
				} else {
					sibling = sibling->right;
					_rotate_right(parent);
				}
			}
			if (sibling->left->color == BLACK && sibling->right->color == BLACK) {
				_set_color(sibling, RED);
				if (parent->color == RED) {
					_set_color(parent, BLACK);
					break;
				}
				node = parent;
				parent = node->parent;
				sibling = node == parent->left ? parent->right : parent->left;
			} else {
				if (sibling == parent->right) {
					if (sibling->right->color == BLACK) {
						_set_color(sibling->left, BLACK);
						_set_color(sibling, RED);
						_rotate_right(sibling);
						sibling = sibling->parent;
					}
					_set_color(sibling, parent->color);
					_set_color(parent, BLACK);
					_set_color(sibling->right, BLACK);
					_rotate_left(parent);
				} else {
					if (sibling->left->color == BLACK) {
						_set_color(sibling->right, BLACK);
						_set_color(sibling, RED);
						_rotate_left(sibling);
						sibling = sibling->parent;
					}
					_set_color(sibling, parent->color);
					_set_color(parent, BLACK);
					_set_color(sibling->left, BLACK);
					_rotate_right(parent);
				}
				break;
			}
		}

		FAIL_COND(_data._nil->color != BLACK);
	}

	void _erase(Element *p_element) {
		RBNode *element = p_element;
		// With two children, the in-order successor (which has no left child) is spliced out instead.
		RBNode *rp = (element->left == _data._nil || element->right == _data._nil) ? element : element->_next;
		RBNode *node = rp->left == _data._nil ? rp->right : rp->left;

		RBNode *sibling = nullptr;
		if (rp == rp->parent->left) {
			rp->parent->left = node;
			sibling = rp->parent->right;
		} else {
			rp->parent->right = node;
			sibling = rp->parent->left;
		}

		if (node->color == RED) {
			node->parent = rp->parent;
			_set_color(node, BLACK);
		} else if (rp->color == BLACK && rp->parent != _data._root) {
			_erase_fix_rb(sibling);
		}

		if (rp != element) {
			FAIL_COND(rp == _data._nil);
			rp->left = element->left;
			rp->right = element->right;
			rp->parent = element->parent;
			rp->color = element->color;
			if (element->left != _data._nil) {
				element->left->parent = rp;
			}
			if (element->right != _data._nil) {
				element->right->parent = rp;
			}
			if (element == element->parent->left) {
				element->parent->left = rp;
			} else {
				element->parent->right = rp;
			}
		}

		if (element->_next) {
			element->_next->_prev = element->_prev;
		}
		if (element->_prev) {
			element->_prev->_next = element->_next;
		}

		memdelete(p_element);
		_data.size_cache--;
		FAIL_COND(_data._nil->color == RED);
	}

	void _cleanup_tree(RBNode *p_node) {
		if (p_node == _data._nil) {
			return;
		}
		_cleanup_tree(p_node->left);
		_cleanup_tree(p_node->right);
		memdelete(static_cast<Element *>(p_node));
	}

	RBNode *_front_node() const {
		if (!_data._root) {
			return nullptr;
		}
		RBNode *node = _data._root->left;
		if (node == _data._nil) {
			return nullptr;
		}
		while (node->left != _data._nil) {
			node = node->left;
		}
		return node;
	}

	RBNode *_back_node() const {
		if (!_data._root) {
			return nullptr;
		}
		RBNode *node = _data._root->left;
		if (node == _data._nil) {
			return nullptr;
		}
		while (node->right != _data._nil) {
			node = node->right;
		}
		return node;
	}

	void _free_root() {
		if (_data._root) {
			memdelete(_data._root);
			_data._root = nullptr;
		}
	}

	RBTree() = default;
	RBTree(const RBTree &) = delete;
	RBTree &operator=(const RBTree &) = delete;
	~RBTree() {
		clear();
		_free_root();
	}

public:
	static constexpr int32_t RED = RBNode::RED;
	static constexpr int32_t BLACK = RBNode::BLACK;

	int32_t size() const { return _data.size_cache; }
	bool is_empty() const { return _data.size_cache == 0; }

	Element *front() { return static_cast<Element *>(_front_node()); }
	const Element *front() const { return static_cast<const Element *>(_front_node()); }
	Element *back() { return static_cast<Element *>(_back_node()); }
	const Element *back() const { return static_cast<const Element *>(_back_node()); }

	Element *find(const K &p_key) { return _find(p_key); }
	const Element *find(const K &p_key) const { return _find(p_key); }
	bool has(const K &p_key) const { return _find(p_key) != nullptr; }

	void erase(Element *p_element) {
		if (!_data._root || !p_element) {
			return;
		}
		_erase(p_element);
		if (_data.size_cache == 0) {
			_free_root();
		}
	}

	bool erase(const K &p_key) {
		Element *element = _find(p_key);
		if (!element) {
			return false;
		}
		erase(element);
		return true;
	}

	void clear() {
		if (!_data._root) {
			return;
		}
		_cleanup_tree(_data._root->left);
		_data._root->left = _data._nil;
		_data.size_cache = 0;
	}
};
